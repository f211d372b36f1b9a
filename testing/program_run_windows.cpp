#include "testing/program_run.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <windows.h>

#include "testing/scratch_dir.h"

namespace testing_support {

namespace {

// The process's environment with the entries of `changes` applied, as the
// block CreateProcess takes: "NAME=value" entries, each ended by a NUL,
// sorted by name without regard to case, and a NUL at the end.
std::string environment_block(const std::vector<std::string>& changes) {
  auto upper = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  };
  std::map<std::string, std::string> entries;  // by upper-cased name
  if (char* block = ::GetEnvironmentStringsA()) {
    for (const char* e = block; *e != '\0'; e += std::strlen(e) + 1) {
      const std::string entry = e;
      // Entries of the drives' current directories ("=C:=C:\...") start with "=".
      const std::size_t eq = entry.find('=', 1);
      entries[upper(entry.substr(0, eq))] = entry;
    }
    ::FreeEnvironmentStringsA(block);
  }
  for (const std::string& change : changes) {
    const std::size_t eq = change.find('=');
    const std::string name = upper(change.substr(0, eq));
    if (eq == std::string::npos || eq + 1 == change.size()) {
      entries.erase(name);
    } else {
      entries[name] = change;
    }
  }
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

std::filesystem::path catch_file(const char* stream) {
  static int counter = 0;
  return std::filesystem::temp_directory_path() / ("patdbf-run-" + std::to_string(::GetCurrentProcessId()) + "-" +
                                                   std::to_string(counter++) + "." + stream);
}

HANDLE inheritable(const std::filesystem::path& file, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return ::CreateFileW(file.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

std::string built_program(const std::string& name) { return std::string(PATDBF_BINARY_DIR) + "/" + name + ".exe"; }

ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments,
                       std::string_view input, const std::vector<std::string>& environment) {
  const std::filesystem::path in_file = catch_file("in");
  const std::filesystem::path out_file = catch_file("out");
  const std::filesystem::path err_file = catch_file("err");
  write_file(in_file, input);

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = inheritable(in_file, GENERIC_READ, OPEN_EXISTING);
  startup.hStdOutput = inheritable(out_file, GENERIC_WRITE, CREATE_ALWAYS);
  startup.hStdError = inheritable(err_file, GENERIC_WRITE, CREATE_ALWAYS);

  std::string command_line = quoted_argument(program);
  for (const std::string& argument : arguments) command_line += " " + quoted_argument(argument);
  std::string env = environment_block(environment);

  ProgramRun run;
  PROCESS_INFORMATION process{};
  if (::CreateProcessA(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, env.data(),
                       nullptr, &startup, &process)) {
    ::CloseHandle(process.hThread);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    if (::GetExitCodeProcess(process.hProcess, &code)) run.status = static_cast<int>(code);
    ::CloseHandle(process.hProcess);
  }
  for (HANDLE h : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
    if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
  }
  std::fflush(stdout);
  run.out = read_file(out_file);
  run.err = read_file(err_file);
  std::error_code ec;
  for (const auto& f : {in_file, out_file, err_file}) std::filesystem::remove(f, ec);
  return run;
}

}  // namespace testing_support
