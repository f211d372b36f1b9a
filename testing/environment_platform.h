#pragma once
// The calls of environment.h that differ between platforms.

#include <optional>
#include <string>

namespace testing_support::environment_platform {

// Sets the variable of this process, or removes it with std::nullopt.
void set_variable(const std::string& name, const std::optional<std::string>& value);
// The separator of PATH lists: ':' on POSIX, ';' on Windows.
const char* path_separator();

}  // namespace testing_support::environment_platform
