#pragma once
// The answers of a run as its settings snapshot (vsave.mem) keeps them: the
// download answer, the start number and the map choice.

#include <optional>
#include <string>
#include <string_view>

namespace dataset {

struct RunAnswers {
  std::optional<std::string> download_answer;  // V2: "Y" or another letter
  std::optional<double> start_number;          // V3
  std::optional<std::string> map_choice;       // V4: "inv" or "ass"
  std::optional<double> page_counter;          // N: the start number again
};

// Reads the variables of a snapshot file's bytes. Reading stops at the end
// byte or at the first record that makes no sense (a kind it does not know, a
// value cut short); the answers read before it count, the others stay empty.
RunAnswers read_run_answers(std::string_view snapshot);

}  // namespace dataset
