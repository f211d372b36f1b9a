#include "testing/program_run.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "testing/scratch_dir.h"

extern char** environ;

namespace testing_support {

namespace {

// The process's environment with the entries of `changes` applied.
std::vector<std::string> environment_with(const std::vector<std::string>& changes) {
  std::map<std::string, std::string> entries;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    entries[entry.substr(0, entry.find('='))] = entry;
  }
  for (const std::string& change : changes) {
    const std::size_t eq = change.find('=');
    const std::string name = change.substr(0, eq);
    if (eq == std::string::npos || eq + 1 == change.size()) {
      entries.erase(name);
    } else {
      entries[name] = change;
    }
  }
  std::vector<std::string> result;
  for (auto& [name, entry] : entries) result.push_back(entry);
  return result;
}

std::filesystem::path catch_file(const char* stream) {
  static int counter = 0;
  return std::filesystem::temp_directory_path() /
         ("patdbf-run-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "." + stream);
}

}  // namespace

std::string built_program(const std::string& name) { return std::string(PATDBF_BINARY_DIR) + "/" + name; }

ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments,
                       std::string_view input, const std::vector<std::string>& environment) {
  const std::filesystem::path in_file = catch_file("in");
  const std::filesystem::path out_file = catch_file("out");
  const std::filesystem::path err_file = catch_file("err");
  write_file(in_file, input);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in_file.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

  std::vector<std::string> args{program};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = environment_with(environment);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  ProgramRun run;
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  fflush(stdout);
  run.out = read_file(out_file);
  run.err = read_file(err_file);
  std::error_code ec;
  for (const auto& f : {in_file, out_file, err_file}) std::filesystem::remove(f, ec);
  return run;
}

}  // namespace testing_support
