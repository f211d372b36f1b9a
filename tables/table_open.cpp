// Opening, creating and closing one table with its memo file, and the
// naming of files and the error reports the other pieces of the engine share.
// The header of a table that received records is rewritten when it is closed.

#include <optional>

#include "console/os_error.h"
#include "summary/run_record.h"
#include "tables/table_engine_internal.h"

namespace tables {

std::string with_extension(const std::string& name, const char* extension) {
  std::size_t base = name.find_last_of("/\\");
  base = base == std::string::npos ? 0 : base + 1;
  if (name.find('.', base) != std::string::npos) return name;
  return name + extension;
}

std::string memo_name_for(const std::string& table_file) {
  std::size_t base = table_file.find_last_of("/\\");
  base = base == std::string::npos ? 0 : base + 1;
  std::size_t dot = table_file.rfind('.');
  std::string stem = dot == std::string::npos || dot < base ? table_file : table_file.substr(0, dot);
  return stem + ".dbt";
}

RunError engine_error(int subcode, const char* description, const std::string& file, bool retry, bool dflt) {
  RunError e;
  e.subsystem = "DBFNTX";
  e.subcode = subcode;
  e.description = description;
  e.file_name = file;
  e.can_retry = retry;
  e.can_default = dflt;
  return e;
}

// The report for a file that could not be opened or read when a table, its
// memo file or an index is opened.
RunError open_error(const IoStatus& status, int open_subcode, const std::string& file) {
  RunError e;
  switch (status.kind) {
    case IoStatus::Kind::Unopened:
      e = open_subcode == 1001   ? situation_error(ErrorSituation::OpenTable, file)
          : open_subcode == 1003 ? situation_error(ErrorSituation::OpenIndex, file)
                                 : engine_error(open_subcode, "Open error", file, true, true);
      break;
    case IoStatus::Kind::Failed: e = engine_error(1010, "Read error", file, true, true); break;
    default: e = engine_error(1012, "Corruption detected", file, true, true); break;
  }
  e.os_code = status.os_code;
  return e;
}

RunError write_error(const IoStatus& status, const std::string& file) {
  return situation_error(ErrorSituation::WriteTable, file, status.os_code);
}

// A file that cannot be created, or a write to it that fails.
RunError create_error(ErrorSituation situation, const IoStatus& status, const std::string& file) {
  return status.kind == IoStatus::Kind::Unopened ? situation_error(situation, file, status.os_code)
                                                 : write_error(status, file);
}

// A write that fails offers only "Quit".
void check_write(const IoStatus& status, const std::string& file) {
  if (!status.ok()) report_error(write_error(status, file));
}

RunError argument_error(const char* operation) {
  RunError e;
  e.subsystem = "DBCMD";
  e.subcode = 1014;
  e.description = "Argument error";
  e.operation = operation;
  e.can_default = true;
  return e;
}

// A file that is there but cannot be opened or read, unlike a missing one,
// leaves the run short of what the file holds.
void note_unusable(const IoStatus& status, const std::string& file) {
  if (status.kind != IoStatus::Kind::Unopened || status.os_code != console::missing_file_os_error()) {
    summary::run_record().file_not_written(file);
  }
}

bool TableImpl::open(const std::string& file_name) {
  file_name_ = file_name;
  IoStatus last;
  if (!until_done([&] { return last = dbf_.open(file_name); },
                  [](const IoStatus& s, const std::string& f) { return open_error(s, 1001, f); }, file_name)) {
    dbf_.close();
    note_unusable(last, file_name);
    return false;
  }
  if (dbf_.has_memo()) {
    memo_name_ = memo_name_for(file_name);
    if (!until_done([&] { return last = memo_.open(memo_name_); },
                    [](const IoStatus& s, const std::string& f) { return open_error(s, 1002, f); }, memo_name_)) {
      dbf_.close();
      memo_.close();
      note_unusable(last, memo_name_);
      return false;
    }
  }
  open_ = true;
  count_ = dbf_.header_record_count();
  record_.assign(dbf_.record_length(), ' ');
  if (count_ > 0) load(1);
  else go_end();
  return true;
}

bool TableImpl::create(const std::string& file_name, const std::vector<FieldInfo>& fields) {
  file_name_ = file_name;
  if (!layout_fits(fields)) {
    report_error(situation_error(ErrorSituation::DataWidth, file_name));
    return false;
  }
  auto table_error = [](const IoStatus& s, const std::string& f) {
    return create_error(ErrorSituation::CreateTable, s, f);
  };
  if (!until_done([&] { return dbf_.create(file_name, fields); }, table_error, file_name)) {
    dbf_.close();
    summary::run_record().file_not_written(file_name);
    return false;
  }
  if (dbf_.has_memo()) {
    memo_name_ = memo_name_for(file_name);
    auto memo_error = [](const IoStatus& s, const std::string& f) {
      return create_error(ErrorSituation::CreateMemo, s, f);
    };
    if (!until_done([&] { return memo_.create(memo_name_); }, memo_error, memo_name_)) {
      dbf_.close();
      memo_.close();
      summary::run_record().file_not_written(memo_name_);
      return false;
    }
  }
  open_ = true;
  count_ = 0;
  record_.assign(dbf_.record_length(), ' ');
  go_end();
  return true;
}

// Every step of the close is tried, also after one that failed: a header
// that is not rewritten would say the table holds fewer records than it does.
// The first report that ends the run is passed on once all are done.
void TableImpl::close() {
  if (!open_) return;
  // A report below that ends the run must not come again when the table is
  // destroyed on the way out.
  open_ = false;
  std::optional<QuitRun> quit;
  const auto step = [&quit](const auto& action) {
    try {
      action();
    } catch (const QuitRun& q) {
      if (!quit) quit = q;
    }
  };
  step([&] { write_back(); });
  step([&] { close_index(); });
  step([&] { check_write(dbf_.flush(), file_name_); });
  if (memo_.is_open()) step([&] { check_write(memo_.flush(), memo_name_); });
  if (appended_) {
    appended_ = false;
    step([&] { check_write(dbf_.write_header(count_), file_name_); });
  }
  dbf_.close();
  memo_.close();
  condition_ = nullptr;
  if (quit) throw *quit;
}

}  // namespace tables
