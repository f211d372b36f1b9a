// Environment variables on POSIX.

#include <cstdlib>

#include "testing/environment_platform.h"

namespace testing_support::environment_platform {

void set_variable(const std::string& name, const std::optional<std::string>& value) {
  // An empty string still sets the variable, to an empty value; only nullopt removes it. The final
  // 1 lets setenv replace an existing value.
  if (value) {
    ::setenv(name.c_str(), value->c_str(), 1);
  } else {
    ::unsetenv(name.c_str());
  }
}

const char* path_separator() { return ":"; }

}  // namespace testing_support::environment_platform
