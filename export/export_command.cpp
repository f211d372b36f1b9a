/*
 * Reads the words after "export", finds which of the run's tables lie in the working directory,
 * and passes each one from a TableReader through a RowPipeline to a single DatasetWriter. The
 * one-row run table goes in last, and finish() then puts the output in place. The copying helpers
 * return false with the reason in a shared error text; the first failure stops the export, and
 * run_export calls abandon() and prints that text. Row counts are printed only after finish() has
 * succeeded.
 */
#include "export/export_command.h"

#include <cctype>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>

#include "export/dataset_writer.h"
#include "export/row_pipeline.h"
#include "export/run_answers.h"
#include "export/table_reader.h"

namespace dataset {
namespace {

constexpr const char* kUsage = "(use: patdbf export FILE, or patdbf export --csv DIR)";

struct ExportRequest {
  bool csv = false;     // one CSV file per table into `target`
  std::string target;   // the database file or the CSV directory
};

struct WrittenTable {
  std::string name;
  std::size_t rows = 0;
};

// An existing table, memo, index, snapshot, page or list file: the database
// would replace it.
bool is_file_of_a_run(const std::string& name) {
  std::error_code ignored;
  // A name that is not there yet passes whatever its extension, so a new file may be called
  // list.txt; an existing LIST.TXT is refused.
  if (!std::filesystem::is_regular_file(name, ignored)) return false;
  std::string extension = std::filesystem::path(name).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* of_a_run : {".dbf", ".dbt", ".ntx", ".mem", ".htm", ".txt"}) {
    if (extension == of_a_run) return true;
  }
  return false;
}

// The request, or nullopt after writing the usage error.
std::optional<ExportRequest> parse_request(const std::vector<std::string>& args, std::ostream& err) {
  ExportRequest request;
  std::size_t at = 0;
  if (!args.empty() && args[0] == "--csv") {
    request.csv = true;
    at = 1;
  }
  // A lone "-" passes as a name, having one byte. In "--csv --x" at is 1, so "--x" is refused here
  // and never becomes a directory.
  if (at < args.size() && args[at].size() > 1 && args[at][0] == '-') {
    err << "patdbf export: unknown option " << args[at] << " " << kUsage << "\n";
    return std::nullopt;
  }
  // With "--csv" alone, at is 1 and equals args.size(): DIR is missing. An empty word counts as
  // missing too.
  if (at >= args.size() || args[at].empty()) {
    err << "patdbf export: " << (request.csv ? "DIR" : "FILE") << " is missing " << kUsage << "\n";
    return std::nullopt;
  }
  if (at + 1 < args.size()) {
    err << "patdbf export: one " << (request.csv ? "DIR" : "FILE") << " only, not also " << args[at + 1] << " "
        << kUsage << "\n";
    return std::nullopt;
  }
  request.target = args[at];
  // Only the database would replace the target itself; open_csv_writer turns down a target that
  // exists and is not a directory.
  if (!request.csv && is_file_of_a_run(request.target)) {
    err << "patdbf export: " << request.target << " is a file of the run; name a new file " << kUsage << "\n";
    return std::nullopt;
  }
  return request;
}

// The order of run_table_names() is kept and becomes the order of copying and of the printed
// lines.
std::vector<std::string> tables_present() {
  std::vector<std::string> present;
  std::error_code ignored;
  for (const std::string& name : run_table_names()) {
    if (std::filesystem::is_regular_file(name + ".dbf", ignored)) present.push_back(name);
  }
  return present;
}

// A file that cannot be opened gives an empty string, not an error; write_run_table relies on this
// when vsave.mem is gone.
std::string file_bytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The moment of the export in UTC, "2026-12-20T19:22:27Z".
std::string export_time() {
  const std::time_t now = std::time(nullptr);
  char text[32] = "";
  if (const std::tm* utc = std::gmtime(&now)) std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", utc);
  return text;
}

// The run table's numbers are integers: 25.0 becomes 25, which the CSV writer prints without a
// point.
Value whole_number(const std::optional<double>& n) {
  if (!n) return std::monostate{};
  return static_cast<std::int64_t>(*n);
}

Value text_value(const std::optional<std::string>& s) {
  if (!s) return std::monostate{};
  return *s;
}

// False with the writer's or the reader's error in *error.
bool copy_table(const std::string& name, DatasetWriter& writer, WrittenTable* written, std::string* error) {
  TableReader reader;
  if (!reader.open(name)) {
    *error = reader.error();
    return false;
  }
  written->name = name;
  if (!writer.begin_table(reader.plan())) {
    *error = writer.error();
    return false;
  }
  {
    RowPipeline rows(reader);
    RowBatch batch;
    // The loop may also end because reading failed, so the reader's error is looked at before
    // end_table() closes the table.
    while (rows.next_batch(&batch)) {
      if (!writer.add_rows(batch)) {
        *error = writer.error();
        return false;
      }
      written->rows += batch.size();
    }
  }
  if (!reader.error().empty()) {
    *error = reader.error();
    return false;
  }
  if (!writer.end_table()) {
    *error = writer.error();
    return false;
  }
  return true;
}

bool write_run_table(DatasetWriter& writer, std::string* error) {
  // A run stopped before its snapshot, or the snapshot deleted: the answers
  // are NULL, the time of the export is still there.
  const RunAnswers answers = read_run_answers(file_bytes("vsave.mem"));
  // Values are placed by position, so this order must stay that of the columns in run_plan().
  const std::vector<Value> row = {export_time(), text_value(answers.download_answer),
                                  whole_number(answers.start_number), text_value(answers.map_choice),
                                  whole_number(answers.page_counter)};
  if (!writer.begin_table(run_plan()) || !writer.add_rows({row}) || !writer.end_table()) {
    *error = writer.error();
    return false;
  }
  return true;
}

std::string rows_text(std::size_t rows) { return std::to_string(rows) + (rows == 1 ? " row" : " rows"); }

}  // namespace

int run_export(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const std::optional<ExportRequest> request = parse_request(args, err);
  if (!request) return 2;
  if (!request->csv && !database_export_available()) {
    std::string why;
    // Called only for the message: where database_export_available() is false, it makes nothing
    // and sets why.
    open_database_writer(request->target, &why);
    err << "patdbf export: " << why << "\n";
    return 1;
  }
  const std::vector<std::string> present = tables_present();
  // Must come before a writer is opened, since opening one already makes the directory or the
  // temporary database.
  if (present.empty()) {
    err << "patdbf export: no tables of a run in this directory (ti.dbf, inv.dbf, ... citing.dbf); nothing written\n";
    return 1;
  }

  std::string error;
  std::unique_ptr<DatasetWriter> writer =
      request->csv ? open_csv_writer(request->target, &error) : open_database_writer(request->target, &error);
  if (!writer) {
    err << "patdbf export: " << error << "\n";
    return 1;
  }
  std::vector<WrittenTable> written(present.size());
  bool ok = true;
  // A failure ends the loop through ok, and the tests of ok below then skip the run table and
  // finish(), so error keeps the first reason.
  for (std::size_t i = 0; ok && i < present.size(); ++i) ok = copy_table(present[i], *writer, &written[i], &error);
  ok = ok && write_run_table(*writer, &error);
  if (ok && !writer->finish()) {
    error = writer->error();
    ok = false;
  }
  if (!ok) {
    writer->abandon();
    err << "patdbf export: " << error << "; " << request->target << " is left as it was\n";
    return 1;
  }
  for (const WrittenTable& table : written) out << table.name << ": " << rows_text(table.rows) << "\n";
  out << "run: " << rows_text(1) << "\n";
  return 0;
}

int export_main(const std::vector<std::string>& args) { return run_export(args, std::cout, std::cerr); }

}  // namespace dataset
