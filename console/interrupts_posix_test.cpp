#include "console/interrupts.h"

#include <csignal>
#include <gtest/gtest.h>

namespace console {
namespace {

// The first interrupt is the one kept; the process goes on after each.
TEST(InterruptsTest, SignalsAreNotedNotObeyed) {
  EXPECT_EQ(pending_interrupt(), 0);
  catch_interrupts();
  std::raise(SIGTERM);
  std::raise(SIGINT);
  std::raise(SIGHUP);
  EXPECT_EQ(pending_interrupt(), 15);
}

}  // namespace
}  // namespace console
