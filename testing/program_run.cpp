// The parts of running the built program that are the same on every
// platform: the keys fed to its standard input.

#include "testing/program_run.h"

namespace testing_support {

std::string keys(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'r') {
      bytes += '\r';
      ++i;
    } else {
      bytes += text[i];
    }
  }
  return bytes;
}

}  // namespace testing_support
