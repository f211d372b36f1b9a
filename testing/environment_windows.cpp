// Environment variables on Windows.

#include <cstdlib>

#include "testing/environment_platform.h"

namespace testing_support::environment_platform {

// _putenv_s with an empty value removes the variable.
void set_variable(const std::string& name, const std::optional<std::string>& value) {
  ::_putenv_s(name.c_str(), value ? value->c_str() : "");
}

const char* path_separator() { return ";"; }

}  // namespace testing_support::environment_platform
