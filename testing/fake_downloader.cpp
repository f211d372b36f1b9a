/*
 * Copies the built program over any file at the target and makes it executable for its owner,
 * throwing on failure.
 */
#include "testing/fake_downloader.h"

#include "testing/program_run.h"

namespace testing_support {

void install_fake_downloader(const std::filesystem::path& target) {
  namespace fs = std::filesystem;
  fs::copy_file(built_program("fake_downloader"), target, fs::copy_options::overwrite_existing);
  fs::permissions(target, fs::perms::owner_all);
}

}  // namespace testing_support
