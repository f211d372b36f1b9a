#pragma once
// Test support: environment variables set for a test, and PATH lists in the
// platform's form.

#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// Sets (or, with std::nullopt, removes) an environment variable of this
// process; the old value comes back on destruction.
class ScopedVariable {
 public:
  ScopedVariable(std::string name, const std::optional<std::string>& value);
  ~ScopedVariable();
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;  // the value before; nullopt: it was unset
};

// The directories joined as PATH joins them (":" on POSIX, ";" on Windows).
std::string path_list(const std::vector<std::string>& dirs);

}  // namespace testing_support
