// A stand-in for dravo1.exe and kordel3.exe in the tests of interrupted runs:
// it copies the pages of PATDBF_TEST_PAGES (a directory) into the working
// directory and sends the signal PATDBF_TEST_SIGNAL to the patdbf that
// started it, as a person pressing Ctrl-C while the downloader works would.
// The run must go on waiting for it and stop when it has ended.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string command_name(pid_t pid) {
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

// The parent of `pid`, from the fourth field of /proc/<pid>/stat.
pid_t parent_of(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  char state = 0;
  long parent = 0;
  std::sscanf(text.c_str() + close + 1, " %c %ld", &state, &parent);
  return static_cast<pid_t>(parent);
}

// patdbf starts the downloader through the command interpreter, which may or
// may not stay between them.
pid_t patdbf_process() {
  for (pid_t pid = getppid(); pid > 1; pid = parent_of(pid)) {
    if (command_name(pid) == "patdbf") return pid;
  }
  return 0;
}

}  // namespace

int main() {
  if (const char* pages = std::getenv("PATDBF_TEST_PAGES")) {
    for (const auto& entry : fs::directory_iterator(pages)) {
      fs::copy_file(entry.path(), entry.path().filename(), fs::copy_options::overwrite_existing);
    }
  }
  const char* signal_text = std::getenv("PATDBF_TEST_SIGNAL");
  const pid_t patdbf = patdbf_process();
  if (signal_text == nullptr || patdbf == 0) return 1;
  return kill(patdbf, std::atoi(signal_text)) == 0 ? 0 : 1;
}
