// Starting the built program on Windows: CreateProcess with inheritable
// handles of the stream files and an environment block of its own.

#include <cctype>
#include <cstring>
#include <windows.h>

#include "testing/program_run_platform.h"

namespace testing_support::run_platform {

namespace {

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The entries as the block CreateProcess takes: "NAME=value" entries, each
// ended by a NUL, sorted by name without regard to case, and a NUL at the end.
std::string environment_block(const Environment& entries) {
  std::string block;
  for (auto& [name, entry] : entries) {
    block += entry;
    block += '\0';
  }
  block += '\0';
  return block;
}

// One argument as the C runtime of the started program splits it again:
// in double quotes, with the backslashes before a quote doubled.
std::string quoted_argument(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') quoted.append(backslashes * 2 + 1, '\\');
    else quoted.append(backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, '\\');
  quoted += '"';
  return quoted;
}

HANDLE inheritable(const std::filesystem::path& file, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return ::CreateFileW(file.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

const char* program_suffix() { return ".exe"; }

unsigned long process_id() { return ::GetCurrentProcessId(); }

std::string variable_key(const std::string& name) { return upper(name); }

Environment current_environment() {
  Environment entries;
  if (char* block = ::GetEnvironmentStringsA()) {
    for (const char* e = block; *e != '\0'; e += std::strlen(e) + 1) {
      const std::string entry = e;
      // Entries of the drives' current directories ("=C:=C:\...") start with "=".
      const std::size_t eq = entry.find('=', 1);
      entries[upper(entry.substr(0, eq))] = entry;
    }
    ::FreeEnvironmentStringsA(block);
  }
  return entries;
}

int run_and_wait(const std::string& program, const std::vector<std::string>& arguments,
                 const Environment& environment, const std::filesystem::path& in, const std::filesystem::path& out,
                 const std::filesystem::path& err) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = inheritable(in, GENERIC_READ, OPEN_EXISTING);
  startup.hStdOutput = inheritable(out, GENERIC_WRITE, CREATE_ALWAYS);
  startup.hStdError = inheritable(err, GENERIC_WRITE, CREATE_ALWAYS);

  std::string command_line = quoted_argument(program);
  for (const std::string& argument : arguments) command_line += " " + quoted_argument(argument);
  std::string env = environment_block(environment);

  int result = -1;
  PROCESS_INFORMATION process{};
  if (::CreateProcessA(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, env.data(),
                       nullptr, &startup, &process)) {
    ::CloseHandle(process.hThread);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    if (::GetExitCodeProcess(process.hProcess, &code)) result = static_cast<int>(code);
    ::CloseHandle(process.hProcess);
  }
  for (HANDLE h : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
    if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
  }
  return result;
}

}  // namespace testing_support::run_platform
