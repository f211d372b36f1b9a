/*
 * Lists and deletes files of the working directory, searches for programs and quotes their paths
 * for sh. Listing and searching share one check built on stat, which follows symbolic links, so a
 * link to a regular file counts as one. A failed system call is not reported: it shows only as an
 * empty list, a lower count or no result.
 */
#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "console/platform.h"
#include "console/wildcard.h"

namespace console {

namespace {

bool is_regular_file(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool is_executable_file(const std::string& path) { return is_regular_file(path) && ::access(path.c_str(), X_OK) == 0; }

}  // namespace

bool file_names_ignore_case() { return false; }

std::vector<std::string> matching_files(const std::string& pattern) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(".");
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (wildcard_match(pattern, name) && is_regular_file(name)) names.push_back(std::move(name));
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

int delete_matching(const std::string& pattern) {
  int deleted = 0;
  for (const std::string& name : matching_files(pattern)) {
    if (::unlink(name.c_str()) == 0) ++deleted;
  }
  return deleted;
}

std::optional<std::string> find_program(const std::string& name) {
  if (name.empty()) return std::nullopt;
  if (name.find('/') != std::string::npos) {
    if (is_executable_file(name)) return name;
    return std::nullopt;
  }
  // The "./" is needed because sh looks up a name without a slash on PATH, not in the current
  // directory.
  if (is_executable_file(name)) return "./" + name;
  const char* path = std::getenv("PATH");
  if (path == nullptr) return std::nullopt;
  const std::string dirs = path;
  std::size_t start = 0;
  for (;;) {
    // "/a::/b" yields "/a", "" and "/b"; the last has no ":" after it, so the loop ends once it
    // was tried.
    const std::size_t end = dirs.find(':', start);
    std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // An empty PATH entry is the current directory, looked at already.
    if (!dir.empty()) {
      std::string candidate = dir + (dir.back() == '/' ? "" : "/") + name;
      if (is_executable_file(candidate)) return candidate;
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return std::nullopt;
}

std::string program_command_line(const std::string& program_path) {
  std::string quoted = "'";
  for (char c : program_path) {
    if (c == '\'') {
      // Single quotes know no escape in sh, so the quoting is closed, an escaped quote added and
      // the quoting opened again.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  quoted += '\'';
  return quoted;
}

bool open_file_is_regular(std::FILE* file) {
  struct stat status {};
  return ::fstat(::fileno(file), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace console
