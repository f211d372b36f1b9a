/*
 * Builds the RunError for a failure by looking up its situation in a constant table and copying
 * the matching row. The row fixes the subsystem, subcode, description and the choices offered,
 * while the caller brings the name and the operating system's error code. The function only fills
 * the record; showing it and acting on the answer is left to whoever called.
 */
#include "tables/error_table.h"

namespace tables {

namespace {

enum class Names { File, Operation };  // which part of the message the name fills

struct ErrorRow {
  ErrorSituation situation;
  const char* subsystem;
  int subcode;
  const char* description;
  Names names;
  bool can_retry;
  bool can_default;
};

// Each situation has one row and is found by its value, so the order of the rows is free.
// Subsystem and subcode do not identify a row: BASE/2012 is a copy source that cannot be opened as
// well as a target that cannot be created.
constexpr ErrorRow kErrorTable[] = {
    {ErrorSituation::OpenTable, "DBFNTX", 1001, "Open error", Names::File, true, true},
    {ErrorSituation::OpenIndex, "DBFNTX", 1003, "Open error", Names::File, true, true},
    {ErrorSituation::CreateTable, "DBFNTX", 1004, "Create error", Names::File, true, true},
    {ErrorSituation::CreateMemo, "DBFNTX", 1005, "Create error", Names::File, true, false},
    {ErrorSituation::CreateIndex, "DBFNTX", 1006, "Create error", Names::File, true, true},
    {ErrorSituation::WriteTable, "DBFNTX", 1011, "Write error", Names::File, false, false},
    {ErrorSituation::DataWidth, "DBFNTX", 1021, "Data width error", Names::Operation, false, true},
    {ErrorSituation::DataType, "DBFNTX", 1020, "Data type error", Names::Operation, false, true},
    {ErrorSituation::OpenTextImport, "SDF", 1001, "Open error", Names::File, true, true},
    {ErrorSituation::CopyOpenSource, "BASE", 2012, "Open error", Names::File, true, true},
    {ErrorSituation::CopyCreateTarget, "BASE", 2012, "Create error", Names::File, true, true},
    {ErrorSituation::CopyWrite, "BASE", 2016, "Write error", Names::File, true, true},
    {ErrorSituation::CreateEchoFile, "TERM", 2013, "Create error", Names::File, true, true},
    {ErrorSituation::CreateSnapshot, "BASE", 2006, "Create error", Names::File, true, true},
    {ErrorSituation::WorkareaNotInUse, "DBCMD", 2001, "Workarea not in use", Names::Operation, false, false},
    {ErrorSituation::CreateTextFile, "BASE", 2012, "Create error", Names::File, true, true},
    {ErrorSituation::WriteTextFile, "BASE", 2016, "Write error", Names::File, true, true},
    {ErrorSituation::ReadTextFile, "BASE", 2011, "Read error", Names::File, true, true},
};

}  // namespace

RunError situation_error(ErrorSituation situation, const std::string& name, int os_code) {
  RunError error;
  for (const ErrorRow& row : kErrorTable) {
    // A new situation needs a row of its own: without a match every field except os_code keeps the
    // default that RunError gives it.
    if (row.situation != situation) continue;
    error.subsystem = row.subsystem;
    error.subcode = row.subcode;
    error.description = row.description;
    (row.names == Names::File ? error.file_name : error.operation) = name;
    error.can_retry = row.can_retry;
    error.can_default = row.can_default;
  }
  error.os_code = os_code;
  return error;
}

}  // namespace tables
