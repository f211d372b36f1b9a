/*
 * Runs a command line in a child /bin/sh, blocks until it ends, and sorts its exit status into the
 * two CommandStart results.
 */
#include "console/shell_command.h"

#include <cerrno>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace console {

namespace {

// The exit statuses by which the shell says it could not run the program.
constexpr int kFoundButNotRunnable = 126;
constexpr int kNotFound = 127;

}  // namespace

CommandStart run_shell_command(const std::string& command_line) {
  std::fflush(stdout);
  std::fflush(stderr);
  const char* argv[] = {"sh", "-c", command_line.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
    return CommandStart::CouldNotStart;
  }
  int status = 0;
  // A wait interrupted by a signal is repeated; any other failure leaves no status to judge, so
  // the command counts as started.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return CommandStart::Started;
  }
  // A shell killed by a signal has no exit code and counts as started.
  if (WIFEXITED(status)) {
    const int code = WEXITSTATUS(status);
    if (code == kFoundButNotRunnable || code == kNotFound) return CommandStart::CouldNotStart;
  }
  return CommandStart::Started;
}

}  // namespace console
