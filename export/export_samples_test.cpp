// The bundled sample pages from end to end: a run of the built program, then
// both exports of its tables, loaded with pandas as a researcher would load
// them (skipped when pandas is not installed).

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "export/dataset_writer.h"
#include "testing/program_run.h"
#include "testing/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::read_file;
using testing_support::run_program;

const std::string kProgram = testing_support::built_program("patdbf");
constexpr const char* kPython = "/usr/bin/python3";

// Maps each regular file's name to its full contents, so that comparing two maps finds added,
// removed and changed files alike. Subdirectories are passed over, which keeps the "out" directory
// of the CSV export out of the comparison.
std::map<std::string, std::string> files_in(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.is_regular_file()) files[entry.path().filename().string()] = read_file(entry.path());
  }
  return files;
}

// The database of the samples' run, read with pandas.
const char* kPandasScript = R"PY(
import sqlite3
import pandas as pd
db = sqlite3.connect('study.sqlite')
ti = pd.read_sql('SELECT * FROM ti', db, index_col='nr')
inv = pd.read_sql('SELECT * FROM inv', db)
links = pd.read_sql('SELECT * FROM citation_links', db)
cited = pd.read_sql('SELECT * FROM cited_by_page', db)
print(len(ti), int(ti['tc'].sum()), ti.loc['n1', 'date_iso'], str(ti['year'].dtype))
print(len(inv.merge(ti, left_on='nr', right_index=True)), len(links), len(cited))
csv = pd.read_csv('out/ti.csv', index_col='nr')
# The README's example.
inventors = pd.read_sql("SELECT ti.patnr, ti.date_iso, inv.* FROM ti JOIN inv USING (nr)", db)
print(csv.shape == ti.shape, list(csv.columns) == list(ti.columns), (csv['tc'] == ti['tc']).all())
print(len(inventors), inventors.loc[0, 'date_iso'], inventors.loc[0, 'city'])
)PY";

TEST(ExportSamples, RunThenExportThenPandas) {
  testing_support::ScratchDir dir;
  for (const auto& entry : fs::directory_iterator(fs::path(PATDBF_SOURCE_DIR) / "samples")) {
    // The bare file name puts the copy in the current directory, where the run and both exports
    // look for their files.
    if (entry.path().extension() == ".htm") fs::copy_file(entry.path(), entry.path().filename());
  }
  const testing_support::ProgramRun run = run_program(kProgram, {}, "n1\rinvn1\r");
  ASSERT_EQ(run.status, 0) << run.err;
  // Taken between the run and the first export, so that it holds the tables as the run left them.
  const auto left_by_run = files_in(".");

  // Kept in a flag instead of skipping at once, so that a build without SQLite still checks the
  // CSV export and the unchanged files.
  const bool database = dataset::database_export_available();
  if (database) {
    const testing_support::ProgramRun db = run_program(kProgram, {"export", "study.sqlite"}, "");
    ASSERT_EQ(db.status, 0) << db.err;
    EXPECT_EQ(db.out,
              "ti: 6 rows\ninv: 17 rows\nass: 7 rows\nkordel: 37 rows\nlitref: 8 rows\nusclass: 14 rows\n"
              "intclass: 12 rows\ncpcclass: 15 rows\nwords: 15 rows\nciting: 13 rows\nrun: 1 row\n");
  }
  const testing_support::ProgramRun csv = run_program(kProgram, {"export", "--csv", "out"}, "");
  ASSERT_EQ(csv.status, 0) << csv.err;
  auto after = files_in(".");
  // The database is the one new file allowed beside the run's own; erasing it does nothing when no
  // database was written.
  after.erase("study.sqlite");
  EXPECT_EQ(after, left_by_run);  // no file of the run changed

  if (!database) GTEST_SKIP() << "this build has no SQLite; the pandas part needs the database";
  if (run_program(kPython, {"-c", "import pandas"}, "").status != 0) {
    GTEST_SKIP() << "pandas is not installed (Debian python3-pandas); the database was not loaded with it";
  }
  // Written only after the directory was compared, since it would count as an added file.
  testing_support::write_file("load.py", kPandasScript);
  const testing_support::ProgramRun pandas = run_program(kPython, {"load.py"}, "");
  ASSERT_EQ(pandas.status, 0) << pandas.err;
  // The 17 after merging shows that each row of inv finds its row in ti. int64 shows that no year
  // is NULL, as pandas would turn such a column into float64.
  EXPECT_EQ(pandas.out, "6 13 2016-12-06 int64\n17 11 27\nTrue True True\n17 2016-12-06 Madison\n");
}

}  // namespace
