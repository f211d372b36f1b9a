// CSV files as RFC 4180 describes them: UTF-8 without a byte-order mark,
// CR LF after every row, a header row of the column names, a field in double
// quotes (with its quotes doubled) when it holds a comma, a quote, a CR or a
// LF. An empty text is written as "" so that it stays apart from NULL, which
// is written as nothing. Numbers are written without quotes, a REAL in the
// shortest form that reads back as the same double, with a point ("1.0").

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "export/dataset_writer.h"

namespace dataset {
namespace {

namespace fs = std::filesystem;

bool needs_quotes(const std::string& text) {
  if (text.empty()) return true;
  for (char c : text) {
    if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
  }
  return false;
}

void append_csv_text(std::string& out, const std::string& text) {
  if (!needs_quotes(text)) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void append_csv_value(std::string& out, const Value& value) {
  char digits[32];
  if (const auto* n = std::get_if<std::int64_t>(&value)) {
    out.append(digits, std::to_chars(digits, digits + sizeof digits, *n).ptr);
  } else if (const auto* d = std::get_if<double>(&value)) {
    const char* end = std::to_chars(digits, digits + sizeof digits, *d).ptr;
    const std::string_view shortest(digits, static_cast<std::size_t>(end - digits));
    out += shortest;
    // A REAL stays a REAL for readers that guess a column's type.
    if (shortest.find_first_of(".e") == std::string_view::npos) out += ".0";
  } else if (const auto* s = std::get_if<std::string>(&value)) {
    append_csv_text(out, *s);
  }
}

class CsvWriter : public DatasetWriter {
 public:
  CsvWriter(fs::path directory, bool made_directory)
      : directory_(std::move(directory)), made_directory_(made_directory) {}
  ~CsvWriter() override {
    if (file_ != nullptr) std::fclose(file_);
  }

  bool begin_table(const TablePlan& plan) override {
    const fs::path final_name = directory_ / (plan.name + ".csv");
    const fs::path temporary = directory_ / ("." + plan.name + ".csv.partial");
    file_ = std::fopen(temporary.string().c_str(), "wb");
    if (file_ == nullptr) return fail(temporary.string() + " cannot be created");
    files_.push_back({temporary, final_name});
    pending_.clear();
    for (std::size_t i = 0; i < plan.columns.size(); ++i) {
      if (i > 0) pending_ += ',';
      append_csv_text(pending_, plan.columns[i].name);
    }
    pending_ += "\r\n";
    return true;
  }

  bool add_rows(const RowBatch& rows) override {
    for (const std::vector<Value>& row : rows) {
      for (std::size_t i = 0; i < row.size(); ++i) {
        if (i > 0) pending_ += ',';
        append_csv_value(pending_, row[i]);
      }
      pending_ += "\r\n";
      if (pending_.size() >= kPendingBytes && !write_pending()) return false;
    }
    return true;
  }

  bool end_table() override {
    const bool written = write_pending();
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!written) return false;
    if (!closed) return fail(files_.back().temporary.string() + " cannot be written whole");
    return true;
  }

  bool finish() override {
    for (const PendingFile& f : files_) {
      std::error_code failed;
      fs::rename(f.temporary, f.final_name, failed);
      if (failed) return fail(f.final_name.string() + " cannot be replaced (" + failed.message() + ")");
    }
    files_.clear();
    return true;
  }

  void abandon() override {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    std::error_code ignored;
    for (const PendingFile& f : files_) fs::remove(f.temporary, ignored);
    files_.clear();
    if (made_directory_) fs::remove(directory_, ignored);  // only when it is empty again
  }

  const std::string& error() const override { return error_; }

 private:
  static constexpr std::size_t kPendingBytes = 1 << 20;

  struct PendingFile {
    fs::path temporary;   // written now
    fs::path final_name;  // where finish() puts it
  };

  bool fail(const std::string& what) {
    error_ = what;
    return false;
  }

  bool write_pending() {
    const bool ok = std::fwrite(pending_.data(), 1, pending_.size(), file_) == pending_.size();
    pending_.clear();
    if (!ok) return fail(files_.back().temporary.string() + " cannot be written whole");
    return true;
  }

  fs::path directory_;
  bool made_directory_ = false;    // abandon() removes it again
  std::FILE* file_ = nullptr;      // the table being written
  std::vector<PendingFile> files_;
  std::string pending_;            // rows not yet written
  std::string error_;
};

}  // namespace

std::unique_ptr<DatasetWriter> open_csv_writer(const std::string& directory, std::string* error) {
  std::error_code failed;
  const fs::path path(directory);
  const bool existed = fs::exists(path, failed);
  if (existed && !fs::is_directory(path, failed)) {
    *error = directory + " is not a directory";
    return nullptr;
  }
  if (!existed && !fs::create_directories(path, failed)) {
    *error = directory + " cannot be made (" + failed.message() + ")";
    return nullptr;
  }
  return std::make_unique<CsvWriter>(path, !existed);
}

}  // namespace dataset
