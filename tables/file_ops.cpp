#include "tables/file_ops.h"

#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "console/os_error.h"
#include "console/platform.h"
#include "tables/error_report.h"
#include "summary/run_record.h"
#include "tables/error_table.h"
#include "tables/io_faults.h"

namespace tables {

namespace {

// One open file. A handle is the index of its entry in the handle table.
struct OpenFile {
  std::FILE* file = nullptr;  // nullptr: the entry is free
  std::string name;           // as opened, for cutting the file
  bool writable = false;      // created (read and write) rather than opened read-only
  bool last_was_write = false;  // a switch between reading and writing needs a seek
  bool used = false;            // read or written at least once
  int error = 0;                // OS error number of the first read or write that failed
};

// The page conversion opens and closes files on its own threads while the
// run goes on, so the table is shared under a lock. Entries never move (a
// deque grows at its end without moving them), and the table outlives every
// thread: it is never destroyed.
struct HandleTable {
  std::mutex mutex;
  std::deque<OpenFile> entries;
};

HandleTable& handle_table() {
  static HandleTable* const table = new HandleTable;
  return *table;
}

FileHandle add_handle(std::FILE* file, const std::string& name, bool writable) {
  HandleTable& table = handle_table();
  const std::lock_guard<std::mutex> lock(table.mutex);
  for (std::size_t i = 0; i < table.entries.size(); ++i) {
    if (table.entries[i].file == nullptr) {
      table.entries[i] = OpenFile{file, name, writable, false, false, 0};
      return static_cast<FileHandle>(i);
    }
  }
  table.entries.push_back(OpenFile{file, name, writable, false, false, 0});
  return static_cast<FileHandle>(table.entries.size() - 1);
}

// The entry belongs to the one thread that uses the handle, so it is used
// outside the lock.
OpenFile* lookup(FileHandle handle) {
  HandleTable& table = handle_table();
  const std::lock_guard<std::mutex> lock(table.mutex);
  if (handle < 0 || static_cast<std::size_t>(handle) >= table.entries.size()) return nullptr;
  OpenFile& entry = table.entries[static_cast<std::size_t>(handle)];
  return entry.file == nullptr ? nullptr : &entry;
}

void free_handle(OpenFile* open) {
  HandleTable& table = handle_table();
  const std::lock_guard<std::mutex> lock(table.mutex);
  *open = OpenFile{};
}

bool has_wildcards(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

constexpr std::size_t kCopyPiece = 8192;

// Runs `attempt` until it succeeds or the user gives up; `failure` describes
// the error of the last attempt. True when it succeeded.
template <typename Attempt>
bool with_retry(Attempt attempt, RunError failure) {
  for (;;) {
    console::set_last_os_error(0);
    if (attempt()) return true;
    failure.os_code = console::last_os_error();
    if (report_error(failure) == Choice::Default) return false;
  }
}

bool same_file(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec);
}

// A link, FIFO, device or socket under an output's name is taken away, so
// that the create makes a regular file here instead of writing through it.
// A directory stays: the create then fails. Only names of the working
// directory itself are cleared; a path elsewhere is the caller's to answer for.
void clear_way_for_output(const std::string& name) {
  if (name.find_first_of("/\\") != std::string::npos) return;
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::symlink_status(name, ec);
  if (ec || !std::filesystem::exists(status)) return;
  if (std::filesystem::is_regular_file(status) || std::filesystem::is_directory(status)) return;
  std::filesystem::remove(name, ec);
}

std::FILE* create_output(const std::string& name, const char* mode) {
  if (io_call_fails(IoCall::Create)) return nullptr;
  clear_way_for_output(name);
  return std::fopen(name.c_str(), mode);
}

// Opens only a regular file, checked before the open (a FIFO would block in
// it) and again on the open file (the name may have changed in between).
std::FILE* open_regular(const std::string& name, Presence* presence) {
  *presence = file_presence(name);
  if (*presence != Presence::Regular) {
    std::error_code ec;
    console::set_last_os_error(*presence == Presence::Missing           ? console::missing_file_os_error()
                               : std::filesystem::is_directory(name, ec) ? console::directory_os_error()
                                                                         : console::not_regular_os_error());
    return nullptr;
  }
  if (io_call_fails(IoCall::Open)) return nullptr;
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) return nullptr;
  if (!console::open_file_is_regular(file)) {
    std::fclose(file);
    *presence = Presence::NotRegular;
    console::set_last_os_error(console::not_regular_os_error());
    return nullptr;
  }
  return file;
}

// The number of the failure just met, or `otherwise` where the C library
// left none.
int os_error_or(int otherwise) {
  const int code = console::last_os_error();
  return code != 0 ? code : otherwise;
}

void note_not_written(const std::string& name) { summary::run_record().file_not_written(name); }

}  // namespace

bool file_exists(const std::string& name) {
  if (has_wildcards(name)) return !console::matching_files(name).empty();
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(name, ec);
  return std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

Presence file_presence(const std::string& name) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(name, ec);
  if (!std::filesystem::exists(status)) return Presence::Missing;
  return std::filesystem::is_regular_file(status) ? Presence::Regular : Presence::NotRegular;
}

int delete_file(const std::string& name) {
  std::error_code ec;
  if (std::filesystem::is_directory(name, ec)) return -1;
  return std::filesystem::remove(name, ec) ? 0 : -1;
}

FileHandle create_file(const std::string& name, Buffering buffering) {
  std::FILE* file = create_output(name, "w+b");
  if (file == nullptr) return -1;
  if (buffering == Buffering::Direct) std::setvbuf(file, nullptr, _IONBF, 0);
  return add_handle(file, name, true);
}

FileHandle open_for_reading(const std::string& name, Buffering buffering) {
  Presence presence = Presence::Missing;
  return open_existing_for_reading(name, &presence, buffering);
}

FileHandle open_existing_for_reading(const std::string& name, Presence* presence, Buffering buffering) {
  std::FILE* file = open_regular(name, presence);
  if (file == nullptr) return -1;
  if (buffering == Buffering::Direct) std::setvbuf(file, nullptr, _IONBF, 0);
  return add_handle(file, name, false);
}

std::size_t read_block(FileHandle handle, char* buffer, std::size_t n) {
  OpenFile* open = lookup(handle);
  if (open == nullptr || buffer == nullptr || n == 0) return 0;
  if (io_call_fails(IoCall::Read)) {
    if (open->error == 0) open->error = console::last_os_error();
    return 0;
  }
  if (open->used && open->last_was_write) std::fseek(open->file, 0, SEEK_CUR);
  open->last_was_write = false;
  open->used = true;
  console::set_last_os_error(0);
  const std::size_t got = std::fread(buffer, 1, n, open->file);
  if (got < n && std::ferror(open->file) && open->error == 0) open->error = os_error_or(console::io_os_error());
  return got;
}

std::size_t write_block(FileHandle handle, std::string_view bytes) {
  OpenFile* open = lookup(handle);
  if (open == nullptr || !open->writable) return 0;
  if (!bytes.empty() && io_call_fails(IoCall::Write)) {
    if (open->error == 0) open->error = console::last_os_error();
    return 0;
  }
  if (open->used && !open->last_was_write) std::fseek(open->file, 0, SEEK_CUR);
  open->last_was_write = true;
  open->used = true;
  if (bytes.empty()) {
    // Writing nothing cuts the file at the current position.
    std::fflush(open->file);
    const long at = std::ftell(open->file);
    std::error_code ec;
    if (at >= 0) std::filesystem::resize_file(open->name, static_cast<std::uintmax_t>(at), ec);
    return 0;
  }
  console::set_last_os_error(0);
  const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), open->file);
  if (written < bytes.size() && open->error == 0) open->error = os_error_or(console::disk_full_os_error());
  return written;
}

int file_error(FileHandle handle) {
  const OpenFile* open = lookup(handle);
  return open == nullptr ? 0 : open->error;
}

int close_file(FileHandle handle) {
  OpenFile* open = lookup(handle);
  if (open == nullptr) return 0;
  int error = open->error;
  // What is still buffered is written by the close.
  if (open->writable && error == 0 && io_call_fails(IoCall::Write)) error = console::last_os_error();
  console::set_last_os_error(0);
  if (std::fclose(open->file) != 0 && error == 0) error = os_error_or(console::io_os_error());
  free_handle(open);
  return error;
}

void copy_file(const std::string& from, const std::string& to) {
  // A copy onto itself would truncate the only copy before reading it.
  if (same_file(from, to)) return;

  // Closed also when "Quit" ends the run from inside the copy.
  using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
  File source(nullptr, &std::fclose);
  const auto open_source = [&] {
    // A directory, FIFO or device is no source.
    Presence presence = Presence::Missing;
    source.reset(open_regular(from, &presence));
    return source != nullptr;
  };
  if (!with_retry(open_source, situation_error(ErrorSituation::CopyOpenSource, from))) {
    note_not_written(to);
    return;
  }
  File target(nullptr, &std::fclose);
  if (!with_retry([&] { target.reset(create_output(to, "wb")); return target != nullptr; },
                  situation_error(ErrorSituation::CopyCreateTarget, to))) {
    note_not_written(to);
    return;
  }
  // Unbuffered, so that a short write shows at the piece that failed.
  std::setvbuf(target.get(), nullptr, _IONBF, 0);

  std::vector<char> piece(kCopyPiece);
  for (;;) {
    std::size_t got = 0;
    const bool read = with_retry(
        [&] {
          if (io_call_fails(IoCall::Read)) return false;
          got = std::fread(piece.data(), 1, piece.size(), source.get());
          if (got == 0 && std::ferror(source.get())) {
            std::clearerr(source.get());
            return false;
          }
          return true;
        },
        situation_error(ErrorSituation::ReadTextFile, from));
    if (!read) {
      note_not_written(to);
      break;
    }
    if (got == 0) break;
    std::size_t written = 0;
    const bool whole = with_retry(
        [&] {
          if (io_call_fails(IoCall::Write)) return false;
          written += std::fwrite(piece.data() + written, 1, got - written, target.get());
          if (written < got && console::last_os_error() == 0) console::set_last_os_error(console::disk_full_os_error());
          return written == got;
        },
        situation_error(ErrorSituation::CopyWrite, to));
    if (!whole) {
      note_not_written(to);
      break;
    }
  }
}

}  // namespace tables
