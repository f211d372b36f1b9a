#pragma once
// Test support for whole runs of the built program: the files a run leaves in
// its directory, compared without the header date of the table files.

#include <filesystem>
#include <map>
#include <string>

#include "testing/scratch_dir.h"

namespace driver_testing {

using Files = std::map<std::string, std::string>;  // file name -> bytes

// The bytes without the day they were written on: a table file's header date
// (bytes 1 to 3) becomes zero.
inline std::string dateless(const std::filesystem::path& name, std::string bytes) {
  if (name.extension() == ".dbf" && bytes.size() >= 4) bytes.replace(1, 3, 3, '\0');
  return bytes;
}

// Every file of `directory`, table files dateless.
inline Files files_in(const std::filesystem::path& directory) {
  Files files;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    const std::filesystem::path name = entry.path().filename();
    files[name.string()] = dateless(name, testing_support::read_file(entry.path()));
  }
  return files;
}

// The names of two sets of files that differ, or are only in one of them.
inline std::string differing_files(const Files& a, const Files& b) {
  std::string names;
  for (const auto& [name, bytes] : a) {
    const auto other = b.find(name);
    if (other == b.end() || other->second != bytes) names += name + " ";
  }
  for (const auto& [name, bytes] : b) {
    if (a.count(name) == 0) names += name + " ";
  }
  return names;
}

// Copies the sample pages (samples/p*.htm and q*.htm) into `directory`.
inline void copy_sample_pages(const std::filesystem::path& directory) {
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(PATDBF_SOURCE_DIR) / "samples")) {
    if (entry.path().extension() == ".htm") std::filesystem::copy_file(entry.path(), directory / entry.path().filename());
  }
}

}  // namespace driver_testing
