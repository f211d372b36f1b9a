#include "tables/file_ops.h"

#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include <sys/stat.h>

#include "console/os_error.h"
#include "console/platform.h"
#include "tables/error_report.h"
#include "tables/error_table.h"

namespace tables {

namespace {

// One open file. A handle is the index of its entry in the handle table.
struct OpenFile {
  std::FILE* file = nullptr;  // nullptr: the entry is free
  std::string name;           // as opened, for cutting the file
  bool writable = false;      // created (read and write) rather than opened read-only
  bool last_was_write = false;  // a switch between reading and writing needs a seek
  bool used = false;            // read or written at least once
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
      table.entries[i] = OpenFile{file, name, writable, false, false};
      return static_cast<FileHandle>(i);
    }
  }
  table.entries.push_back(OpenFile{file, name, writable, false, false});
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

}  // namespace

bool file_exists(const std::string& name) {
  if (has_wildcards(name)) return !console::matching_files(name).empty();
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(name, ec);
  return std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

int delete_file(const std::string& name) {
  std::error_code ec;
  if (std::filesystem::is_directory(name, ec)) return -1;
  return std::filesystem::remove(name, ec) ? 0 : -1;
}

FileHandle create_file(const std::string& name, Buffering buffering) {
  std::FILE* file = std::fopen(name.c_str(), "w+b");
  if (file == nullptr) return -1;
  if (buffering == Buffering::Direct) std::setvbuf(file, nullptr, _IONBF, 0);
  return add_handle(file, name, true);
}

FileHandle open_for_reading(const std::string& name, Buffering buffering) {
  std::error_code ec;
  if (std::filesystem::is_directory(name, ec)) return -1;
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) return -1;
  if (buffering == Buffering::Direct) std::setvbuf(file, nullptr, _IONBF, 0);
  return add_handle(file, name, false);
}

// Opening first spares the separate look at the file: only a failed open
// needs one, to tell a missing file from one that cannot be read.
FileHandle open_existing_for_reading(const std::string& name, bool* exists, Buffering buffering) {
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) {
    *exists = file_exists(name);
    return -1;
  }
  struct stat status {};
  if (::fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode)) {
    std::fclose(file);
    *exists = false;
    return -1;
  }
  *exists = true;
  if (buffering == Buffering::Direct) std::setvbuf(file, nullptr, _IONBF, 0);
  return add_handle(file, name, false);
}

std::size_t read_block(FileHandle handle, char* buffer, std::size_t n) {
  OpenFile* open = lookup(handle);
  if (open == nullptr || buffer == nullptr || n == 0) return 0;
  if (open->used && open->last_was_write) std::fseek(open->file, 0, SEEK_CUR);
  open->last_was_write = false;
  open->used = true;
  return std::fread(buffer, 1, n, open->file);
}

std::size_t write_block(FileHandle handle, std::string_view bytes) {
  OpenFile* open = lookup(handle);
  if (open == nullptr || !open->writable) return 0;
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
  return std::fwrite(bytes.data(), 1, bytes.size(), open->file);
}

void close_file(FileHandle handle) {
  OpenFile* open = lookup(handle);
  if (open == nullptr) return;
  std::fclose(open->file);
  free_handle(open);
}

void copy_file(const std::string& from, const std::string& to) {
  // A copy onto itself would truncate the only copy before reading it.
  if (same_file(from, to)) return;

  // Closed also when "Quit" ends the run from inside the copy.
  using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
  File source(nullptr, &std::fclose);
  const auto open_source = [&] {
    // A directory opens for reading here but yields no bytes: it is no source.
    std::error_code ec;
    if (std::filesystem::is_directory(from, ec)) {
      console::set_last_os_error(console::directory_os_error());
      return false;
    }
    source.reset(std::fopen(from.c_str(), "rb"));
    return source != nullptr;
  };
  if (!with_retry(open_source, situation_error(ErrorSituation::CopyOpenSource, from))) {
    return;
  }
  File target(nullptr, &std::fclose);
  if (!with_retry([&] { target.reset(std::fopen(to.c_str(), "wb")); return target != nullptr; },
                  situation_error(ErrorSituation::CopyCreateTarget, to))) {
    return;
  }
  // Unbuffered, so that a short write shows at the piece that failed.
  std::setvbuf(target.get(), nullptr, _IONBF, 0);

  std::vector<char> piece(kCopyPiece);
  for (;;) {
    const std::size_t got = std::fread(piece.data(), 1, piece.size(), source.get());
    if (got == 0) break;
    std::size_t written = 0;
    const bool whole = with_retry(
        [&] {
          written += std::fwrite(piece.data() + written, 1, got - written, target.get());
          return written == got;
        },
        situation_error(ErrorSituation::CopyWrite, to));
    if (!whole) break;
  }
}

}  // namespace tables
