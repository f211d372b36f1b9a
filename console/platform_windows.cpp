#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <io.h>
#include <windows.h>

#include "console/platform.h"
#include "console/wildcard.h"

// The working directory on Windows: names match without regard to case, as
// the file system treats them, so "del p*.htm" takes P1.HTM as well; PATH is
// split at ";"; the current directory is ".\"; cmd.exe reads the program
// path.

namespace console {

namespace {

namespace fs = std::filesystem;

constexpr const char* kProgramVariable = "PATDBF_PROGRAM";

std::string upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

bool is_regular_file(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool has_extension(const std::string& path, const char* extension) {
  const std::string ext = upper(fs::path(path).extension().string());
  return ext == extension;
}

// Windows has no executable bit: a file runs when it is a program ("MZ", the
// mark every .exe and .com begins with) or a batch file.
bool is_executable_file(const std::string& path) {
  if (!is_regular_file(path)) return false;
  if (has_extension(path, ".BAT") || has_extension(path, ".CMD")) return true;
  std::ifstream in(path, std::ios::binary);
  char mark[2] = {};
  return in.read(mark, 2) && mark[0] == 'M' && mark[1] == 'Z';
}

// PATH's directories: split at ";" outside double quotes (a directory with
// ";" in its name stands in quotes), the quotes dropped.
std::vector<std::string> path_directories(const std::string& path) {
  std::vector<std::string> dirs(1);
  bool quoted = false;
  for (char c : path) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ';' && !quoted) {
      dirs.emplace_back();
    } else {
      dirs.back() += c;
    }
  }
  return dirs;
}

}  // namespace

bool file_names_ignore_case() { return true; }

std::vector<std::string> matching_files(const std::string& pattern) {
  std::vector<std::string> names;
  const std::string wanted = upper(pattern);
  std::error_code ec;
  for (fs::directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (wildcard_match(wanted, upper(name)) && is_regular_file(name)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

int delete_matching(const std::string& pattern) {
  int deleted = 0;
  for (const std::string& name : matching_files(pattern)) {
    std::error_code ec;
    if (fs::remove(name, ec)) ++deleted;
  }
  return deleted;
}

std::optional<std::string> find_program(const std::string& name) {
  if (name.empty()) return std::nullopt;
  if (name.find_first_of("/\\:") != std::string::npos) {
    if (is_executable_file(name)) return name;
    return std::nullopt;
  }
  if (is_executable_file(name)) return ".\\" + name;
  const char* path = std::getenv("PATH");
  if (path == nullptr) return std::nullopt;
  for (const std::string& dir : path_directories(path)) {
    // An empty PATH entry is the current directory, looked at already.
    if (dir.empty()) continue;
    const char last = dir.back();
    std::string candidate = dir + (last == '\\' || last == '/' ? "" : "\\") + name;
    if (is_executable_file(candidate)) return candidate;
  }
  return std::nullopt;
}

// cmd.exe takes everything between double quotes as it stands, except "%":
// it would expand %NAME% even there, and no escape for it holds in every
// cmd.exe. A path with "%" is therefore handed over in an environment
// variable, which cmd.exe expands once and does not read again. A Windows
// path holds no double quote.
std::string program_command_line(const std::string& program_path) {
  if (program_path.find('%') == std::string::npos) return "\"" + program_path + "\"";
  ::SetEnvironmentVariableA(kProgramVariable, program_path.c_str());
  return std::string("\"%") + kProgramVariable + "%\"";
}

// A disk file that is no directory; a reparse point (a symbolic link or a
// junction) is followed by the open, so what was opened is its target.
bool open_file_is_regular(std::FILE* file) {
  const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(file)));
  if (handle == INVALID_HANDLE_VALUE || ::GetFileType(handle) != FILE_TYPE_DISK) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  return ::GetFileInformationByHandle(handle, &info) != 0 && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace console
