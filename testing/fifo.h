#pragma once
// Test support: the files that are no regular files, made under a name of
// the working directory for the tests of a hostile file system.

#include <filesystem>

namespace testing_support {

// Makes a FIFO (named pipe) at `path`; false where the platform has none in
// its file system (Windows, whose named pipes live outside the directories).
bool make_fifo(const std::filesystem::path& path);

}  // namespace testing_support
