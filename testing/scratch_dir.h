#pragma once
// Test support: a fresh working directory per test, and whole-file helpers.

#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

// Creates an empty directory under the system temp dir and makes it the
// current directory; on destruction the previous current directory comes back
// and the directory is removed.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;      // the scratch directory
  std::filesystem::path previous_;  // current directory before
};

// Reads a whole file as bytes ("" when it is missing).
std::string read_file(const std::filesystem::path& name);
// Writes bytes to a file, replacing it.
void write_file(const std::filesystem::path& name, std::string_view bytes);
// Decodes hex digits (whitespace ignored) into bytes: "0d 0a" gives CR LF.
std::string from_hex(std::string_view hex);
// Encodes bytes as lower-case hex with a blank between bytes.
std::string to_hex(std::string_view bytes);
// `s` single-quoted for /bin/sh, so that no character of it is interpreted.
std::string shell_quoted(std::string_view s);

}  // namespace testing_support
