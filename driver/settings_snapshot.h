#pragma once
// The settings snapshot: the variables of the run saved into temp.mem and
// copied to vsave.mem, for other programs to read. The byte layout is in
// settings_snapshot.cpp.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "driver/startup_dialogue.h"

namespace driver {

// The kinds of value a variable can hold.
struct TextValue {
  std::string bytes;  // one byte per character
};
struct NumberValue {
  double value = 0;   // saved as an IEEE 754 double
  int width = 10;     // digits shown before the decimal point
  int decimals = 0;   // digits shown after it
};
struct DateValue {
  double julian_day = 0;  // day number; an empty date is 0
};
struct LogicalValue {
  bool value = false;
};
struct DateTimeValue {
  double packed = 0;  // date and time packed into one double
};
struct ListValue {
  std::size_t items = 0;  // a list is never saved
};

using VariableValue = std::variant<TextValue, NumberValue, DateValue, LogicalValue, DateTimeValue, ListValue>;

struct Variable {
  std::string name;     // any case; saved upper-cased, cut to 10 characters
  VariableValue value;  // what the name holds
};

// True when the upper-cased `name` matches `pattern` ("*" any run of
// characters, "?" one character, letters in any case).
bool name_matches(std::string_view name, std::string_view pattern);

// The bytes of a snapshot file: one record per variable whose name matches
// `pattern` (or, when `include` is off, does not), lists passed over, in
// descending order of the upper-case names, then the end byte 0x1A.
std::string snapshot_bytes(const std::vector<Variable>& variables, std::string_view pattern, bool include);

// Writes snapshot_bytes() into `file_name` (".mem" added when the name has no
// extension), created or emptied. A file that cannot be created raises
// "Create error" (BASE/2006); after "Default" nothing is saved.
void save_variables(const std::string& file_name, const std::vector<Variable>& variables, std::string_view pattern,
                    bool include);

// The variables that exist once the start-up form is accepted: V2, V3, V4, N
// and GETLIST, the form's (empty) list of edit fields.
std::vector<Variable> dialogue_variables(const StartupAnswers& answers);

// Deletes vsave.mem and temp.mem, saves every variable into temp.mem and
// copies it to vsave.mem.
void take_settings_snapshot(const StartupAnswers& answers);

}  // namespace driver
