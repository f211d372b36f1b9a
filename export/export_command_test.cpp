// The export command run in-process over tables written by the engine: what
// goes into the CSV files, the errors, and that a failed export leaves the
// user's files as they were. The database itself is read by real readers in
// export_readers_test.cpp.

#include "export/export_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "export/dataset_writer.h"
#include "export/run_tables_fixture.h"

namespace export_test {
namespace {

namespace fs = std::filesystem;
using testing_support::read_file;
using testing_support::write_file;

// The status starts at -1, which is none of the export's own results 0, 1 and 2.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Has the name of the function under test, which is reached through dataset::. Each call gets
// fresh streams, so the line counts below belong to one export.
Outcome run_export(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = dataset::run_export(args, out, err);
  return {status, out.str(), err.str()};
}

// Counts line ends, not lines: a message without its closing "\n" would give 0 and fail the checks
// for 1.
std::size_t lines(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

// Every file of the directory tree with its bytes.
std::map<std::string, std::string> files_in(const fs::path& dir) {
  // Directories are not listed, so an empty one goes unseen here; the tests ask fs::exists() about
  // those.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file()) files[fs::relative(entry.path(), dir).string()] = read_file(entry.path());
  }
  return files;
}

// Cuts a table file inside its records.
void damage(const std::string& file) { fs::resize_file(file, fs::file_size(file) - 40); }

// The tests use relative names and need to start in an empty working directory, as the
// is_empty(".") check in the first one shows.
class ExportCommand : public RunTables {};

TEST_F(ExportCommand, UsageErrorsTakeOneLineAndStatusTwo) {
  // No table exists at this point, yet the status is 2 and not 1: the words are judged before the
  // directory is searched. {"--csv", "--x"} fails as an unknown option, {""} as a missing FILE.
  const std::vector<std::vector<std::string>> cases = {
      {}, {"--csv"}, {"--tsv", "x"}, {"--csv", "--x"}, {"a.sqlite", "b.sqlite"}, {"--csv", "d", "e"}, {""}};
  for (const auto& args : cases) {
    const Outcome o = run_export(args);
    EXPECT_EQ(o.status, 2) << o.err;
    EXPECT_EQ(lines(o.err), 1u) << o.err;
    EXPECT_EQ(o.out, "");
  }
  EXPECT_TRUE(fs::is_empty("."));

  // The database never takes the place of a file of the run.
  write_file("ti.dbf", "a table");
  // In capitals, so that the check has to ignore the case of the extension.
  write_file("LIST.TXT", "a list");
  for (const char* file : {"ti.dbf", "LIST.TXT"}) {
    const Outcome o = run_export({file});
    EXPECT_EQ(o.status, 2) << file;
    EXPECT_EQ(lines(o.err), 1u) << o.err;
  }
  EXPECT_EQ(read_file("ti.dbf"), "a table");
}

TEST_F(ExportCommand, WithoutTablesNothingIsMade) {
  write_file("p1.htm", "<HTML>");
  write_file("temp.dbf", "");  // a by-product alone is no run
  std::vector<std::vector<std::string>> cases = {{"--csv", "out"}};
  // Without SQLite this case would stop earlier, with the message about the build instead of "no
  // tables".
  if (dataset::database_export_available()) cases.push_back({"study.sqlite"});
  for (const auto& args : cases) {
    const Outcome o = run_export(args);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(lines(o.err), 1u) << o.err;
    EXPECT_NE(o.err.find("no tables"), std::string::npos) << o.err;
  }
  // The two are p1.htm and temp.dbf, written above.
  EXPECT_EQ(files_in(".").size(), 2u);
  EXPECT_FALSE(fs::exists("out"));
}

TEST_F(ExportCommand, PrintsOneLinePerTableAndChangesNoFileOfTheRun) {
  write_run_tables();
  const auto before = files_in(".");
  const Outcome o = run_export({"--csv", "out"});
  ASSERT_EQ(o.status, 0) << o.err;
  // Tables without a .dbf file get no line, and the deleted record of ti is not in its count of 2.
  EXPECT_EQ(o.out, "ti: 2 rows\ninv: 3 rows\nkordel: 4 rows\nwords: 2 rows\nciting: 3 rows\nrun: 1 row\n");
  EXPECT_EQ(o.err, "");
  auto after = files_in(".");
  std::vector<std::string> written;
  for (auto it = after.begin(); it != after.end();) {
    // True when the path starts with "out". Those files are moved to the written list, and what
    // remains must match the earlier state byte for byte.
    if (it->first.rfind("out", 0) == 0) {
      written.push_back(fs::path(it->first).generic_string());  // "out\\ti.csv" on Windows
      // erase() returns the next entry, so only the other branch advances the iterator.
      it = after.erase(it);
    } else {
      ++it;
    }
  }
  EXPECT_EQ(after, before);
  EXPECT_EQ(written, (std::vector<std::string>{"out/citing.csv", "out/inv.csv", "out/kordel.csv", "out/run.csv",
                                               "out/ti.csv", "out/words.csv"}));
}

TEST_F(ExportCommand, CsvFilesHoldTheConvertedValues) {
  write_run_tables();
  // Neither level exists yet; the writer makes both.
  ASSERT_EQ(run_export({"--csv", "out/nested"}).status, 0);
  // The last citing is an empty text and not NULL, hence the two quotes.
  EXPECT_EQ(read_file("out/nested/citing.csv"),
            "patnr,tc,citing\r\n9512034,2,10876112\r\n9512034,2,RE46912\r\n10221786,1,\"\"\r\n");
  // date_iso is only as exact as the date: a month gives 1974-11, a full day 1998-08-19. The empty
  // date in the last row is written as "" while its date_iso is NULL and leaves nothing between
  // the commas.
  EXPECT_EQ(read_file("out/nested/kordel.csv"),
            "nr,patnr,date,date_iso,name,us,refnr\r\n"
            "n1,3847211,November 1974,1974-11,Fischer et al.,Y,1\r\n"
            "n1,10 2008 012 345,Sep 2009,2009-09,DE,N,2\r\n"
            "n2,5794876,\"August 19, 1998\",1998-08-19,Kato,Y,3\r\n"
            "n2,6012667,\"\",,\"Clancy, III et al.\",Y,4\r\n");
  // A blank number and one filled with asterisks are NULL; REAL in its
  // shortest form.
  EXPECT_EQ(read_file("out/nested/words.csv"),
            "word,varname,patcount,wordcount,fwordcount\r\n"
            "\"G\xc3\xb6teborg, SE\",\"\",1,3,1.0\r\n"
            "\"Springfield IL, US\",\"\",,,0.33333\r\n");
  // A semicolon needs no quotes, so the name stays bare.
  EXPECT_EQ(read_file("out/nested/inv.csv"),
            "nr,inv,invnr,city,state,country\r\n"
            "n1,M\xc3\xbcller; Hans,1,G\xc3\xb6teborg,\"\",SE\r\n"
            "n1,M\xc3\xbcller; Hans,2,G\xc3\xb6teborg,\"\",SE\r\n"
            "n1,M\xc3\xbcller; Hans,3,G\xc3\xb6teborg,\"\",SE\r\n");
  const std::string ti = read_file("out/nested/ti.csv");
  EXPECT_EQ(ti.substr(0, ti.find("\r\n")),
            "nr,patnr,ti,year,date,date_iso,abs,applnr,filed,filed_iso,priority,prior_cy,prior_nr,fields,"
            "primex,assex,attorn,tc,nrinv,nrass");
  // The abstract is expected between bare commas, so long_abstract() must hold no comma, quote or
  // line break. The "" after it is the empty applnr.
  EXPECT_NE(ti.find(",2016,\"December 6, 2016\",2016-12-06," + long_abstract() + ",\"\",\"February 13, 2015\",2015-02-13,"),
            std::string::npos);
  // The field is Smith, "Jones" & Co.; its comma calls for the outer quotes, and each inner quote
  // is doubled.
  EXPECT_NE(ti.find("\"Smith, \"\"Jones\"\" & Co.\",6,3,1\r\n"), std::string::npos);
  // Leading spaces survive, the missing year is NULL, and "see page" gives no ISO date. The
  // abstract holds a CR LF of its own, so this row covers two lines of the file; splitting the
  // file at line ends would cut it.
  EXPECT_NE(ti.find("n2,10221786,  Ventil f\xc3\xbcr Gas,,see page,,\"\xc3\x96l & Gas,\r\nzweite Zeile</P>\",\"\","
                    "\"May 16, 2018\",2018-05-16,"),
            std::string::npos)
      << ti;
  EXPECT_EQ(ti.find("n9"), std::string::npos);  // the deleted record
  const std::string run = read_file("out/nested/run.csv");
  EXPECT_EQ(run.substr(0, run.find("\r\n") + 2), "exported_at,download_answer,start_number,map_choice,page_counter\r\n");
  // The time differs with each export, so the match starts at its closing Z.
  EXPECT_NE(run.find("Z,N,25,ass,25\r\n"), std::string::npos) << run;
}

TEST_F(ExportCommand, WithoutSnapshotTheAnswersAreNull) {
  write_run_tables();
  fs::remove("vsave.mem");
  ASSERT_EQ(run_export({"--csv", "out"}).status, 0);
  // Four NULLs follow the time; empty texts would show as "" between the commas.
  EXPECT_NE(read_file("out/run.csv").find("Z,,,,\r\n"), std::string::npos);
}

TEST_F(ExportCommand, DamagedTableLeavesTheCsvFilesAsTheyWere) {
  write_run_tables();
  fs::create_directory("out");
  write_file("out/ti.csv", "an earlier export");
  damage("citing.dbf");  // the last table: all the others are written first
  const Outcome o = run_export({"--csv", "out"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(lines(o.err), 1u);
  EXPECT_NE(o.err.find("citing.dbf"), std::string::npos) << o.err;
  // The exact match also rules out leftover .partial files. "out" itself stays because it was
  // there before the export.
  EXPECT_EQ(files_in("out"), (std::map<std::string, std::string>{{"ti.csv", "an earlier export"}}));

  // A directory the export made is taken away again.
  EXPECT_EQ(run_export({"--csv", "fresh"}).status, 1);
  EXPECT_FALSE(fs::exists("fresh"));
}

TEST_F(ExportCommand, DamagedTableLeavesTheDatabaseAsItWas) {
  if (!dataset::database_export_available()) GTEST_SKIP() << "this build has no SQLite";
  write_run_tables();
  write_file("study.sqlite", "an earlier export");
  // The two faults strike at different points: citing is the last table copied, while ti.dbt
  // belongs to the first.
  for (const char* broken : {"citing.dbf", "ti.dbt"}) {
    const std::string good = read_file(broken);
    if (std::string(broken) == "ti.dbt") {
      fs::resize_file(broken, 1024);  // the long abstract's blocks are gone
    } else {
      damage(broken);
    }
    const Outcome o = run_export({"study.sqlite"});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(lines(o.err), 1u);
    EXPECT_NE(o.err.find(broken), std::string::npos) << o.err;
    EXPECT_EQ(read_file("study.sqlite"), "an earlier export");
    EXPECT_FALSE(fs::exists(".study.sqlite.partial"));
    // Repaired before the next round, so that each export meets one fault only and the last one
    // meets none.
    write_file(broken, good);
  }
  // Whole again: the database replaces the earlier file.
  ASSERT_EQ(run_export({"study.sqlite"}).status, 0);
  // The length 16 is given because the text ends in a NUL byte, at which a plain C string would
  // stop after 15.
  EXPECT_EQ(read_file("study.sqlite").substr(0, 16), std::string("SQLite format 3\0", 16));
  EXPECT_FALSE(fs::exists(".study.sqlite.partial"));
}

TEST_F(ExportCommand, MissingMemoFileIsAnError) {
  write_run_tables();
  fs::remove("ti.dbt");
  const Outcome o = run_export({"--csv", "out"});
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("ti.dbt cannot be opened"), std::string::npos) << o.err;
  // The writer makes "out" before the first table is opened, so its absence shows that abandon()
  // removed it.
  EXPECT_FALSE(fs::exists("out"));
}

TEST_F(ExportCommand, DatabaseNeedsSqliteElseSaysSoInOneLine) {
  // The counterpart of the skip in DamagedTableLeavesTheDatabaseAsItWas: this test runs only where
  // that one cannot.
  if (dataset::database_export_available()) GTEST_SKIP() << "this build has SQLite";
  write_run_tables();
  const Outcome o = run_export({"study.sqlite"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(lines(o.err), 1u);
  EXPECT_FALSE(fs::exists("study.sqlite"));
}

}  // namespace
}  // namespace export_test
