#include "download/downloader_run.h"

#include <optional>
#include <system_error>

#include <filesystem>

#include "console/console.h"
#include "console/platform.h"
#include "summary/run_record.h"

namespace download {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAsideFolder = ".patdbf-aside";

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The folder the page files wait in while the downloader runs; a fresh one,
// so that a folder some earlier run could not clear away is never mixed in.
std::optional<fs::path> make_aside_folder() {
  for (int n = 0; n < 1000; ++n) {
    fs::path folder = n == 0 ? fs::path(kAsideFolder) : fs::path(kAsideFolder + std::string("-") + std::to_string(n));
    std::error_code ec;
    if (fs::create_directory(folder, ec)) return folder;
  }
  return std::nullopt;
}

// The name as the file system compares it: P1.HTM is p1.htm on Windows.
std::string as_compared(std::string name) {
  if (!console::file_names_ignore_case()) return name;
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

// The names in the working directory that the downloader must not find.
std::vector<std::string> files_to_clear(const DownloaderRun& run) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const std::string& other : run.other_files) {
    if (fs::is_regular_file(fs::symlink_status(other, ec))) names.push_back(other);
  }
  for (fs::directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (is_page_file_name(as_compared(name), run.prefix) && !it->is_directory(ec)) names.push_back(name);
  }
  return names;
}

// Renames each file into the folder; returns those that moved.
std::vector<std::string> move_aside(const std::vector<std::string>& names, const fs::path& folder) {
  std::vector<std::string> moved;
  for (const std::string& name : names) {
    std::error_code ec;
    fs::rename(name, folder / name, ec);
    if (!ec) moved.push_back(name);
  }
  return moved;
}

// True when every file is back under its name and the folder is gone.
bool put_back(const std::vector<std::string>& moved, const fs::path& folder) {
  bool all_back = true;
  for (const std::string& name : moved) {
    std::error_code ec;
    // A file of that name that has appeared meanwhile is not overwritten.
    if (fs::exists(fs::symlink_status(name, ec))) {
      all_back = false;
      continue;
    }
    fs::rename(folder / name, name, ec);
    if (ec) all_back = false;
  }
  std::error_code ec;
  if (all_back) fs::remove(folder, ec);
  return all_back;
}

void clear_away(const fs::path& folder) {
  std::error_code ec;
  fs::remove_all(folder, ec);
}

void note_line(console::Console& console, const std::string& line) {
  console.print_line(line);
  summary::run_record().message(line);
}

}  // namespace

bool is_page_file_name(const std::string& name, char prefix) {
  if (name.size() < 6 || name[0] != prefix) return false;
  const std::string_view extension = std::string_view(name).substr(name.size() - 4);
  if (extension != ".htm" && extension != ".txt") return false;
  std::string_view number = std::string_view(name).substr(1, name.size() - 5);
  if (!number.empty() && number[0] == '-') number.remove_prefix(1);
  return all_digits(number);
}

DownloadOutcome run_downloader(console::Console& console, const DownloaderRun& run) {
  const std::optional<std::string> program = console::find_program(run.program);
  if (!program) return DownloadOutcome::NotFound;
  const std::optional<fs::path> folder = make_aside_folder();
  const std::vector<std::string> moved =
      folder ? move_aside(files_to_clear(run), *folder) : std::vector<std::string>{};
  const console::CommandStart start = console.run_command(console::program_command_line(*program));
  if (start == console::CommandStart::Started) {
    if (folder) clear_away(*folder);
    return DownloadOutcome::Ran;
  }
  if (folder && !put_back(moved, *folder)) {
    note_line(console, "Some page files could not be put back; they are in " + folder->string() + ".");
  }
  return DownloadOutcome::CouldNotStart;
}

void run_downloader_noting(console::Console& console, const DownloaderRun& run, const DownloaderLines& lines) {
  switch (run_downloader(console, run)) {
    case DownloadOutcome::Ran:
      break;
    case DownloadOutcome::NotFound:
      console.print_line(lines.missing);
      summary::run_record().message(lines.missing);
      break;
    case DownloadOutcome::CouldNotStart:
      console.print_line(lines.not_started);
      summary::run_record().message(lines.not_started);
      break;
  }
}

}  // namespace download
