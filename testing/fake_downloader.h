#pragma once
// Test support: the fake downloader (fake_downloader_main.cpp), a program
// built with the tests, put in place under a downloader's name.

#include <filesystem>

namespace testing_support {

// Copies the fake downloader to `target` (for example "dravo1.exe" or
// "bin/kordel3.exe"), ready to run.
void install_fake_downloader(const std::filesystem::path& target);

}  // namespace testing_support
