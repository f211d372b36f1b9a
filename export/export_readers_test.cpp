// The database and the CSV files of the built program, read by real readers:
// Python's sqlite3 module and csv module against python3-dbfread reading the
// same tables (with Python's own decoding of the texts and dates), and the
// sqlite3 command-line program. A test skips itself when its reader is not
// installed.

#include <gtest/gtest.h>

#include <filesystem>

#include "export/dataset_writer.h"
#include "export/run_tables_fixture.h"
#include "testing/host_tools.h"
#include "testing/program_run.h"

namespace export_test {
namespace {

namespace fs = std::filesystem;
using testing_support::run_program;
using testing_support::write_file;

const std::string kProgram = testing_support::built_program("patdbf");
// Being absolute, these paths can be tested with fs::exists to decide whether a reader is
// installed; a bare name searched in PATH could not.
constexpr const char* kPython = "/usr/bin/python3";
constexpr const char* kSqliteShell = "/usr/bin/sqlite3";

// Runs a one-line import, whose exit status is 0 only when the module loads. The interpreter is
// looked for first, so a machine without it gives false without a process being started.
bool python_has(const std::string& module) {
  if (!fs::exists(kPython)) return false;
  return run_program(kPython, {"-c", "import " + module}, "").status == 0;
}

// What python3-dbfread reads from every exported table, converted as the
// export promises, in the columns of the export; printed as one repr line per
// table. The same for the database (`db`) or the CSV files (`csv`).
const char* kCompareScript = R"PY(
import csv, datetime, html, sqlite3, sys
from dbfread import DBF

def text(raw):
    try:
        s = raw.decode('utf-8')
    except UnicodeDecodeError:
        s = raw.decode('cp1252')
    return html.unescape(s)

def iso(s):
    s = s.strip()
    for form, out in (('%B %d, %Y', '%Y-%m-%d'), ('%B %Y', '%Y-%m'), ('%b %Y', '%Y-%m')):
        try:
            return datetime.datetime.strptime(s, form).strftime(out)
        except ValueError:
            pass
    return None

DATES = {'ti': {'DATE': 'date_iso', 'FILED': 'filed_iso'}, 'kordel': {'DATE': 'date_iso'}}

def from_dbf(name):
    table = DBF(name + '.dbf', encoding='latin-1')
    columns, rows = [], []
    for f in table.fields:
        columns.append(f.name.lower())
        if f.name in DATES.get(name, {}):
            columns.append(DATES[name][f.name])
    for record in table:
        row = []
        for f in table.fields:
            v = record[f.name]
            if isinstance(v, str):
                v = text(v.encode('latin-1'))
            row.append(v)
            if f.name in DATES.get(name, {}):
                row.append(iso(v))
        rows.append(row)
    return columns, rows

def from_db(name):
    db = sqlite3.connect('study.sqlite')
    cur = db.execute('SELECT * FROM "%s" ORDER BY rowid' % name)
    return [d[0] for d in cur.description], [list(r) for r in cur]

def from_csv(name):
    with open('out/%s.csv' % name, newline='', encoding='utf-8') as f:
        rows = list(csv.reader(f))
    return rows[0], rows[1:]

def as_csv(v):
    return '' if v is None else str(v) if not isinstance(v, float) else repr(v)

for name in sys.argv[2:]:
    expected_columns, expected = from_dbf(name)
    if sys.argv[1] == 'db':
        columns, got = from_db(name)
    else:
        columns, got = from_csv(name)
        expected = [[as_csv(v) for v in row] for row in expected]
    print(name, columns == expected_columns, got == expected, len(got))
    if got != expected:
        for a, b in zip(got, expected):
            if a != b:
                print('  got', repr(a)[:300])
                print('  dbf', repr(b)[:300])
                break
)PY";

// The script prints its lines in the order of these names, so a change here needs the same change
// in expected_comparison().
const char* kTables[] = {"ti", "inv", "kordel", "words", "citing"};

// One line per table: its name, whether the column names match, whether the rows match, and how
// many rows the export gave. The fixed counts keep two empty results, which would be equal, from
// passing.
std::string expected_comparison() {
  return "ti True True 2\ninv True True 3\nkordel True True 4\nwords True True 2\nciting True True 3\n";
}

// The first element is the script, so kind arrives as sys.argv[1] and the table names from
// sys.argv[2] on. The script takes "db" for the database and anything else for the CSV files.
std::vector<std::string> compare_args(const std::string& kind) {
  std::vector<std::string> args = {"compare.py", kind};
  for (const char* t : kTables) args.push_back(t);
  return args;
}

// Gives each test fresh tables and the compare script before it starts. Tables, script and exports
// are named by relative paths, so the built program and the readers must work in the same
// directory.
class ExportReaders : public RunTables {
 protected:
  void SetUp() override {
    write_run_tables();
    write_file("compare.py", kCompareScript);
  }
  // REQUIRES: dataset::database_export_available().
  void export_database() {
    // The name study.sqlite is also written in from_db and in the shell test. ASSERT_EQ leaves
    // only this helper, so after a failed export the calling test still goes on to its next line.
    const testing_support::ProgramRun run = run_program(kProgram, {"export", "study.sqlite"}, "");
    ASSERT_EQ(run.status, 0) << run.err;
  }
};

TEST_F(ExportReaders, PythonSqliteReadsWhatDbfreadReads) {
  if (!dataset::database_export_available()) GTEST_SKIP() << "this build has no SQLite";
  if (!python_has("sqlite3") || !python_has("dbfread")) {
    GTEST_SKIP() << "Python's sqlite3 module or python3-dbfread is not installed";
  }
  export_database();
  const testing_support::ProgramRun run = run_program(kPython, compare_args("db"), "");
  ASSERT_EQ(run.status, 0) << run.err;
  // The script ends with status 0 even when tables differ, so only its output tells.
  EXPECT_EQ(run.out, expected_comparison());
}

// The values read from the tables are turned to text before comparing, because CSV has no types:
// None becomes the empty string, so NULL and empty text look alike here and only the database test
// tells them apart.
TEST_F(ExportReaders, PythonCsvReadsWhatDbfreadReads) {
  if (!testing_support::host_tools_runnable()) GTEST_SKIP() << "python3 runs on the build machine, not under Windows";
  if (!python_has("dbfread")) GTEST_SKIP() << "python3-dbfread is not installed";
  // from_csv opens out/ti.csv and so on, so the directory given here must stay "out".
  ASSERT_EQ(run_program(kProgram, {"export", "--csv", "out"}, "").status, 0);
  const testing_support::ProgramRun run = run_program(kPython, compare_args("csv"), "");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, expected_comparison());
}

TEST_F(ExportReaders, SqliteShellReadsTablesViewsAndKeys) {
  if (!dataset::database_export_available()) GTEST_SKIP() << "this build has no SQLite";
  if (!fs::exists(kSqliteShell)) GTEST_SKIP() << "the sqlite3 program is not installed (Debian sqlite3)";
  export_database();
  // Each pair is a query and the shell's whole output. Its default form puts "|" between columns
  // and prints NULL as nothing: in "n2|null|null||2018-05-16" the gap is a NULL date_iso.
  // sqlite_autoindex_ti_1 is the index SQLite makes for the primary key nr. The last query expects
  // no output because none of the four names may exist.
  const char* queries[][2] = {
      {"SELECT count(*) FROM ti; SELECT count(*) FROM inv; SELECT count(*) FROM kordel;"
       " SELECT count(*) FROM words; SELECT count(*) FROM citing; SELECT count(*) FROM run;",
       "2\n3\n4\n2\n3\n1\n"},
      // The three spellings of one name are one name.
      {"SELECT DISTINCT inv, city FROM inv;", "M\xc3\xbcller; Hans|G\xc3\xb6teborg\n"},
      {"SELECT length(abs), substr(abs, -4) FROM ti WHERE nr = 'n1';", "5000|</p>\n"},
      {"SELECT nr, typeof(year), typeof(tc), date_iso, filed_iso FROM ti;",
       "n1|integer|integer|2016-12-06|2015-02-13\nn2|null|null||2018-05-16\n"},
      {"SELECT typeof(patcount), typeof(wordcount), fwordcount FROM words;",
       "integer|integer|1.0\nnull|null|0.33333\n"},
      {"SELECT citing, cited FROM citation_links;", "10876112|9512034\nRE46912|9512034\n"},
      {"SELECT nr, patnr, cited FROM cited_by_page;", "n1|9512034|3847211\nn2|10221786|5794876\nn2|10221786|6012667\n"},
      {"SELECT download_answer, start_number, map_choice, page_counter, length(exported_at) FROM run;",
       "N|25|ass|25|20\n"},
      {"SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name;",
       "citing_patnr\ninv_nr\nkordel_nr\nkordel_patnr\nsqlite_autoindex_ti_1\nti_patnr\n"},
      {"SELECT name, pk FROM pragma_table_info('ti') WHERE pk > 0;", "nr|1\n"},
      {"SELECT name FROM sqlite_master WHERE name IN ('temp', 'temp2', 'data', 'cited');", ""},
  };
  // Each query gets its own process, and EXPECT_EQ lets the rest run after one fails; the SQL is
  // printed to name the failing one.
  for (const auto& [sql, expected] : queries) {
    const testing_support::ProgramRun run = run_program(kSqliteShell, {"study.sqlite", sql}, "");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, expected) << sql;
  }
}

}  // namespace
}  // namespace export_test
