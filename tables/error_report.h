#pragma once
// The run-time error report: every failure of the table engine, the text
// import, the file copy and the echo file surfaces here. The table of errors
// (subsystem, subcode, description, choices) lives in error_table.h.

#include <string>
#include <vector>

namespace console {
class Console;
}

namespace tables {

struct RunError {
  std::string subsystem;       // "DBFNTX", "SDF", "BASE", "TERM", "DBCMD"; "" is shown as "???"
  int subcode = 0;             // 0 is shown as "/???"
  std::string description;     // "Open error", ...
  std::string file_name;       // the file concerned, "" when none
  std::string operation;       // shown when there is no file name
  int os_code = 0;             // operating-system error code; 0 when none
  bool can_retry = false;      // offers "Retry"
  bool can_default = false;    // offers "Default"
};

enum class Choice { Retry, Default };

// Thrown after "Quit": the message and "Called from" lines are written, and
// main closes open tables and exits with `status`.
struct QuitRun {
  int status = 1;
};

// "Error DBFNTX/1001  Open error: ti.dbf".
std::string error_message(const RunError& error);
// "(DOS Error 2)", or "" when the error has no operating-system code.
std::string os_code_text(const RunError& error);

// Shows the alert box until a button is chosen. Returns Retry or Default;
// after "Quit" writes the report to the standard error stream and throws
// QuitRun. Once "Quit" has been chosen, every later report (raised while the
// run closes its tables) is written below the first at once, without a box,
// and throws QuitRun as well.
Choice report_error(const RunError& error);

// The console the report is shown on; must be set before the first report.
// Setting it begins a new run: a "Quit" of an earlier one is forgotten.
void set_report_console(console::Console* console);

// Who answers the reports: the user in the box (Ask), or the run itself
// without a box, always "Quit" (Quit) or "Default" where it is offered and
// "Quit" where it is not (Default).
enum class ErrorAnswer { Ask, Quit, Default };
void set_error_answer(ErrorAnswer answer);

// Marks a procedure as active for the "Called from" lines of the report.
class ProcedureFrame {
 public:
  ProcedureFrame(const char* name, int line);
  ~ProcedureFrame();
  ProcedureFrame(const ProcedureFrame&) = delete;
  ProcedureFrame& operator=(const ProcedureFrame&) = delete;
};

// Active procedures, innermost last.
struct ActiveProcedure {
  const char* name;  // "MAIN", "KORDEL4", or an engine operation
  int line;          // source line
};
const std::vector<ActiveProcedure>& active_procedures();

}  // namespace tables
