#pragma once
// The errors the program raises through the run-time error report: for each
// situation its subsystem, subcode, description and the choices it offers.

#include <string>

#include "tables/error_report.h"

namespace tables {

enum class ErrorSituation {
  OpenTable,         // open table: file missing or not openable
  OpenIndex,         // open index: file missing
  CreateTable,       // create table from rows, create structure table, copy table
  CreateMemo,        // memo file cannot be created
  CreateIndex,       // build index: file cannot be created
  WriteTable,        // a table write is short (disk full)
  DataWidth,         // write field: number too wide
  DataType,          // write field: wrong kind of value
  OpenTextImport,    // append from text file: file cannot be opened
  CopyOpenSource,    // copy file: source cannot be opened
  CopyCreateTarget,  // copy file: target cannot be created
  CopyWrite,         // copy file: short write
  CreateEchoFile,    // echo file cannot be created
  CreateSnapshot,    // save variables: the settings file cannot be created
  WorkareaNotInUse,  // any table operation on an empty slot
  CreateTextFile,    // a page text or list file cannot be created
  WriteTextFile,     // a write to a page text, list, echo or settings file is short
  ReadTextFile,      // a page file, list file or copy source cannot be read
};

// The error of `situation` about `name` (a file name; a field name for the
// data errors; an operation name for an empty slot), with the operating
// system's error code (0: none).
RunError situation_error(ErrorSituation situation, const std::string& name, int os_code = 0);

}  // namespace tables
