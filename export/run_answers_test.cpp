#include "export/run_answers.h"

#include <gtest/gtest.h>

#include "testing/scratch_dir.h"

namespace {

using dataset::read_run_answers;
using testing_support::from_hex;

// The snapshot of the answers "Y", 1, "inv": V4, V3, V2, N, then 1A.
const std::string kDefaults = from_hex(
    "56 34 00 00 00 00 00 00 00 00 00 c3 00 00 00 00 04 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    " 69 6e 76 00"
    " 56 33 00 00 00 00 00 00 00 00 00 ce 00 00 00 00 0a 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    " 00 00 00 00 00 00 39 40"
    " 56 32 00 00 00 00 00 00 00 00 00 c3 00 00 00 00 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    " 4e 00"
    " 4e 00 00 00 00 00 00 00 00 00 00 ce 00 00 00 00 0a 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    " 00 00 00 00 00 00 39 40"
    " 1a");

TEST(RunAnswers, ReadsTheFourVariables) {
  const dataset::RunAnswers a = read_run_answers(kDefaults);
  EXPECT_EQ(a.map_choice, "inv");
  EXPECT_EQ(a.start_number, 25.0);
  EXPECT_EQ(a.download_answer, "N");
  EXPECT_EQ(a.page_counter, 25.0);
}

TEST(RunAnswers, StopsAtWhatMakesNoSense) {
  EXPECT_EQ(read_run_answers("").map_choice, std::nullopt);
  EXPECT_EQ(read_run_answers("\x1a").start_number, std::nullopt);
  // Cut inside the second record: the first one still counts.
  const dataset::RunAnswers cut = read_run_answers(kDefaults.substr(0, 36 + 35));
  EXPECT_EQ(cut.map_choice, "inv");
  EXPECT_EQ(cut.start_number, std::nullopt);
  // An unknown kind byte in the first record: nothing.
  std::string garbled = kDefaults;
  garbled[11] = 'X';
  EXPECT_EQ(read_run_answers(garbled).map_choice, std::nullopt);
  EXPECT_EQ(read_run_answers(garbled).download_answer, std::nullopt);
}

}  // namespace
