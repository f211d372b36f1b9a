// Environment variables set for a test and PATH lists, on every platform;
// the calls that differ are in environment_posix.cpp and
// environment_windows.cpp.

#include "testing/environment.h"

#include <cstdlib>

#include "testing/environment_platform.h"

namespace testing_support {

using environment_platform::set_variable;

ScopedVariable::ScopedVariable(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
  if (const char* old = std::getenv(name_.c_str())) old_ = old;
  set_variable(name_, value);
}

ScopedVariable::~ScopedVariable() { set_variable(name_, old_); }

std::string path_list(const std::vector<std::string>& dirs) {
  std::string list;
  for (const std::string& dir : dirs) list += (list.empty() ? "" : environment_platform::path_separator()) + dir;
  return list;
}

}  // namespace testing_support
