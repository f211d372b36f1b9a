#include "console/shell_command.h"

#include <cstdio>
#include <cstdlib>
#include <vector>
#include <windows.h>

namespace console {

namespace {

// cmd.exe's exit code for a command it could not find.
constexpr DWORD kNotRecognized = 9009;

std::string interpreter_path() {
  if (const char* comspec = std::getenv("ComSpec"); comspec != nullptr && *comspec != '\0') return comspec;
  char system_dir[MAX_PATH] = {};
  const UINT n = ::GetSystemDirectoryA(system_dir, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return "cmd.exe";
  return std::string(system_dir) + "\\cmd.exe";
}

}  // namespace

// /d: no AutoRun commands of the registry; /v:off: "!" is no variable even
// where the registry turns delayed expansion on; /s /c "...": cmd.exe drops
// the outer quotes and runs the rest as it stands.
CommandStart run_shell_command(const std::string& command_line) {
  std::fflush(stdout);
  std::fflush(stderr);
  const std::string interpreter = interpreter_path();
  std::string line = "cmd.exe /d /v:off /s /c \"" + command_line + "\"";
  std::vector<char> writable(line.begin(), line.end());
  writable.push_back('\0');

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessA(interpreter.c_str(), writable.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process)) {
    return CommandStart::CouldNotStart;
  }
  ::CloseHandle(process.hThread);
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  const bool known = ::GetExitCodeProcess(process.hProcess, &code) != 0;
  ::CloseHandle(process.hProcess);
  // cmd.exe ends with the system's error code when it found the file but
  // could not start it ("not a valid Win32 application").
  if (known && (code == kNotRecognized || code == ERROR_BAD_EXE_FORMAT || code == ERROR_EXE_MACHINE_TYPE_MISMATCH)) {
    return CommandStart::CouldNotStart;
  }
  return CommandStart::Started;
}

}  // namespace console
