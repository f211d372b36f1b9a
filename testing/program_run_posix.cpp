// Starting the built program on POSIX: posix_spawn with the streams opened
// by file actions.

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "testing/program_run_platform.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace testing_support::run_platform {

const char* program_suffix() { return ""; }

unsigned long process_id() { return static_cast<unsigned long>(::getpid()); }

std::string variable_key(const std::string& name) { return name; }

Environment current_environment() {
  Environment entries;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    // "PATH=/bin" is held under "PATH". An entry without "=" becomes its own key, because substr
    // then takes the whole text.
    entries[entry.substr(0, entry.find('='))] = entry;
  }
  return entries;
}

int run_and_wait(const std::string& program, const std::vector<std::string>& arguments,
                 const Environment& environment, const std::filesystem::path& in, const std::filesystem::path& out,
                 const std::filesystem::path& err) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child opens these files as its descriptors 0, 1 and 2 before the program starts, so `in`
  // must already exist.
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

  std::vector<std::string> args{program};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers refer to the strings in args, which must not change or go away before the spawn.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env;
  for (const auto& [name, entry] : environment) env.push_back(entry);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  int result = -1;
  pid_t pid = 0;
  // The program is taken as a path, without a search through PATH. A nonzero return leaves the
  // result at -1.
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    // A signal to this process can interrupt the wait, which is then repeated.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A program ended by signal 11 gives 128 + 11 = 139.
    result = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  return result;
}

}  // namespace testing_support::run_platform
