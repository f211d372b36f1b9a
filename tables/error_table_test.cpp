/*
 * Checks the error table through situation_error: each case builds an error from a situation and a
 * name, then compares the formatted message, the two choices and the error code text. Comparing
 * the whole message pins the subsystem, subcode, description and name at once.
 */
#include "tables/error_table.h"

#include <gtest/gtest.h>

namespace tables {
namespace {

TEST(ErrorTableTest, MessagesAndChoices) {
  using S = ErrorSituation;
  const struct {
    S situation;
    const char* name;
    const char* message;
    // Spelled dflt because default is a C++ keyword.
    bool retry, dflt;
  } cases[] = {
      {S::OpenTable, "ti.dbf", "Error DBFNTX/1001  Open error: ti.dbf", true, true},
      {S::OpenIndex, "nr.ntx", "Error DBFNTX/1003  Open error: nr.ntx", true, true},
      {S::CreateTable, "inv.dbf", "Error DBFNTX/1004  Create error: inv.dbf", true, true},
      {S::CreateMemo, "ti.dbt", "Error DBFNTX/1005  Create error: ti.dbt", true, false},
      {S::CreateIndex, "word.ntx", "Error DBFNTX/1006  Create error: word.ntx", true, true},
      {S::WriteTable, "ti.dbf", "Error DBFNTX/1011  Write error: ti.dbf", false, false},
      {S::DataWidth, "NRINV", "Error DBFNTX/1021  Data width error: NRINV", false, true},
      {S::DataType, "TITLE", "Error DBFNTX/1020  Data type error: TITLE", false, true},
      {S::OpenTextImport, "temp.txt", "Error SDF/1001  Open error: temp.txt", true, true},
      {S::CopyOpenSource, "temp.mem", "Error BASE/2012  Open error: temp.mem", true, true},
      {S::CopyCreateTarget, "vsave.mem", "Error BASE/2012  Create error: vsave.mem", true, true},
      {S::CopyWrite, "vsave.mem", "Error BASE/2016  Write error: vsave.mem", true, true},
      {S::CreateEchoFile, "list0.txt", "Error TERM/2013  Create error: list0.txt", true, true},
      {S::CreateSnapshot, "temp.mem", "Error BASE/2006  Create error: temp.mem", true, true},
      {S::WorkareaNotInUse, "DBAPPEND", "Error DBCMD/2001  Workarea not in use: DBAPPEND", false, false},
  };
  for (const auto& c : cases) {
    // The code 5 has no tie to the situations; it shows that the caller's code arrives unchanged
    // whichever row is used.
    const RunError error = situation_error(c.situation, c.name, 5);
    EXPECT_EQ(error_message(error), c.message);
    // The message is added to the failure text to tell which case failed, as a bare true or false
    // would not.
    EXPECT_EQ(error.can_retry, c.retry) << c.message;
    EXPECT_EQ(error.can_default, c.dflt) << c.message;
    EXPECT_EQ(os_code_text(error), "(DOS Error 5)") << c.message;
  }
  // A file name and an operation are printed in the same place of the message, so only the field
  // itself shows which of the two was filled.
  EXPECT_EQ(situation_error(S::DataType, "TITLE").operation, "TITLE") << "a field name is no file name";
}

}  // namespace
}  // namespace tables
