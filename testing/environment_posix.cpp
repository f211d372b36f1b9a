#include <cstdlib>

#include "testing/environment.h"

namespace testing_support {

namespace {

void set_variable(const std::string& name, const std::optional<std::string>& value) {
  if (value) {
    ::setenv(name.c_str(), value->c_str(), 1);
  } else {
    ::unsetenv(name.c_str());
  }
}

}  // namespace

ScopedVariable::ScopedVariable(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
  if (const char* old = std::getenv(name_.c_str())) old_ = old;
  set_variable(name_, value);
}

ScopedVariable::~ScopedVariable() { set_variable(name_, old_); }

std::string path_list(const std::vector<std::string>& dirs) {
  std::string list;
  for (const std::string& dir : dirs) list += (list.empty() ? "" : ":") + dir;
  return list;
}

}  // namespace testing_support
