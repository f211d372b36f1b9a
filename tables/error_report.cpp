#include "tables/error_report.h"

#include <iostream>

#include "console/console.h"
#include "summary/run_record.h"
#include "tables/safe_point.h"

namespace tables {

namespace {

console::Console* report_console = nullptr;  // where the box is shown; not owned
ErrorAnswer error_answer = ErrorAnswer::Ask;  // who chooses the button
bool quitting = false;                       // "Quit" was chosen: the run is closing down

std::vector<ActiveProcedure>& procedures() {
  static std::vector<ActiveProcedure> active;
  return active;
}

// The buttons the error offers, "Quit" first.
std::vector<std::string> buttons_of(const RunError& error) {
  std::vector<std::string> buttons{"Quit"};
  if (error.can_retry) buttons.emplace_back("Retry");
  if (error.can_default) buttons.emplace_back("Default");
  return buttons;
}

// A table held open by another program (the sharing violation of the DOS
// error codes) fails quietly when the operation may give up.
constexpr int kSharingViolation = 32;
bool fails_quietly(const RunError& error) {
  return error.os_code == kSharingViolation && error.can_default && error.description == "Open error";
}

// The message with its error-code text: the report after "Quit" and the run
// record.
std::string noted_message(const RunError& error) {
  const std::string code = os_code_text(error);
  return code.empty() ? error_message(error) : error_message(error) + " " + code;
}

// What "Quit" leaves on the standard error stream.
std::string quit_report(const RunError& error) {
  std::string report = "\r\n" + noted_message(error);
  const std::vector<ActiveProcedure>& active = procedures();
  for (auto it = active.rbegin(); it != active.rend(); ++it) {
    report += "\r\nCalled from ";
    report += it->name;
    report += "(" + std::to_string(it->line) + ")  ";
  }
  return report;
}

// The button chosen for the report: in the box, or the one the run answers
// every report with.
int chosen_button(const std::vector<std::string>& lines, const std::vector<std::string>& buttons) {
  switch (error_answer) {
    case ErrorAnswer::Quit:
      return 0;
    case ErrorAnswer::Default:
      for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i] == "Default") return static_cast<int>(i);
      }
      return 0;
    case ErrorAnswer::Ask:
      break;
  }
  const int chosen = report_console->alert(lines, buttons);
  // An interrupt ends the box's key wait; it stops the run, not "Quit".
  stop_if_interrupted();
  return chosen;
}

}  // namespace

std::string error_message(const RunError& error) {
  std::string message = "Error ";
  message += error.subsystem.empty() ? "???" : error.subsystem;
  message += error.subcode == 0 ? "/???" : "/" + std::to_string(error.subcode);
  message += "  " + error.description;
  if (!error.file_name.empty()) {
    message += ": " + error.file_name;
  } else if (!error.operation.empty()) {
    message += ": " + error.operation;
  }
  return message;
}

std::string os_code_text(const RunError& error) {
  if (error.os_code == 0) return {};
  return "(DOS Error " + std::to_string(error.os_code) + ")";
}

namespace {

// Writes the report of "Quit" and ends the run. From then on, the errors met
// while the run closes its tables are written below it, without a box: the
// user has already chosen.
[[noreturn]] void quit_run(const RunError& error) {
  if (quitting) {
    summary::run_record().message(noted_message(error));
  } else {
    summary::run_record().quit_answer(noted_message(error));
  }
  quitting = true;
  if (report_console != nullptr) {
    report_console->write_error(quit_report(error));
  } else {
    std::cerr << quit_report(error) << std::flush;
  }
  throw QuitRun{1};
}

}  // namespace

Choice report_error(const RunError& error) {
  if (fails_quietly(error)) return Choice::Default;
  if (quitting) quit_run(error);
  const std::vector<std::string> buttons = buttons_of(error);
  if (report_console != nullptr) {
    std::vector<std::string> lines{error_message(error)};
    const std::string code = os_code_text(error);
    if (!code.empty()) lines.push_back(code);
    const int chosen = chosen_button(lines, buttons);
    if (chosen > 0 && chosen < static_cast<int>(buttons.size())) {
      if (buttons[static_cast<std::size_t>(chosen)] == "Retry") return Choice::Retry;
      summary::run_record().default_answer(noted_message(error));
      return Choice::Default;
    }
  }
  quit_run(error);
}

void set_report_console(console::Console* console) {
  report_console = console;
  quitting = false;
}

void set_error_answer(ErrorAnswer answer) { error_answer = answer; }

ProcedureFrame::ProcedureFrame(const char* name, int line) { procedures().push_back(ActiveProcedure{name, line}); }

ProcedureFrame::~ProcedureFrame() { procedures().pop_back(); }

const std::vector<ActiveProcedure>& active_procedures() { return procedures(); }

}  // namespace tables
