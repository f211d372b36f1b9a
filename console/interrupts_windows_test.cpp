#include "console/interrupts.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <windows.h>

namespace console {
namespace {

// The console raises Ctrl-Break on a thread of its own: the note arrives a
// moment later, and the process goes on.
TEST(InterruptsTest, CtrlBreakIsNotedNotObeyed) {
  EXPECT_EQ(pending_interrupt(), 0);
  if (::GetConsoleWindow() == nullptr && !::AllocConsole()) GTEST_SKIP() << "no console to raise Ctrl-Break in";
  catch_interrupts();
  ASSERT_TRUE(::GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, 0));
  for (int i = 0; i < 200 && pending_interrupt() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(pending_interrupt(), 2);
}

}  // namespace
}  // namespace console
