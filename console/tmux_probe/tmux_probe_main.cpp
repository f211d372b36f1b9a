// A tiny program on the process console, for tests that drive the real
// terminal through tmux. It shows the first start-up question and writes the
// accepted answer into the file named by its first argument. With "alert" as
// the second argument it shows an error box and writes the chosen button; with
// "lines" it prints 30 lines and waits for a key; with "status" it shows a
// status line over a text on the bottom row, waits for a key, removes it and
// waits for another. With "list" it prints a list of 5,000 lines and more
// into an echo file, ends the list, and waits without touching the console
// until the file named by the first argument with ".go" appended exists.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "console/console.h"

namespace {

// The probe's lists go nowhere; an echo file only marks them as lists.
class DiscardedEcho : public console::EchoFile {
 public:
  void append(std::string_view) override {}
};

void write_result(const char* path, const std::string& result) {
  if (std::FILE* out = std::fopen(path, "wb")) {
    std::fwrite(result.data(), 1, result.size(), out);
    std::fclose(out);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  console::Console& screen = console::process_console();
  screen.clear();
  if (argc > 2 && std::string(argv[2]) == "alert") {
    const int chosen = screen.alert({"Error BASE/2012  Open error: p1.htm", "(DOS Error 2)"}, {"Quit", "Retry", "Default"});
    write_result(argv[1], std::to_string(chosen));
    return 0;
  }
  if (argc > 2 && std::string(argv[2]) == "status") {
    screen.write_at(24, 2, "bottom row text");
    screen.write_at(10, 2, "Any key >> ");
    screen.show_status("Reading p7.htm, 12 pages a second");
    screen.read_key();
    screen.show_status("");
    screen.read_key();
    write_result(argv[1], "done");
    return 0;
  }
  if (argc > 2 && std::string(argv[2]) == "list") {
    screen.write_at(22, 2, "Any key >> ");
    screen.set_echo_file(std::make_unique<DiscardedEcho>());
    for (int i = 1; i <= 5000; ++i) screen.print_line("filler " + std::to_string(i));
    screen.print_line(std::string(200, 'a'));
    screen.print_line(std::string(80, 'b'));
    screen.print_line("end");
    screen.set_echo_file(nullptr);
    write_result(argv[1], "listed");
    const std::string go = std::string(argv[1]) + ".go";
    for (int i = 0; i < 1500 && !std::filesystem::exists(go); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
  }
  if (argc > 2 && std::string(argv[2]) == "lines") {
    screen.write_at(22, 2, "Any key >> ");
    for (int i = 1; i <= 30; ++i) screen.print_line("line " + std::to_string(i));
    screen.read_key();
    write_result(argv[1], "done");
    return 0;
  }
  screen.write_at(15, 2, "Run downloading of patents by dravo1.exe first? ");
  std::vector<console::EditField> fields(1);
  fields[0].row = 15;
  fields[0].col = 51;
  fields[0].width = 1;
  fields[0].value = "Y";
  screen.run_form(fields);
  write_result(argv[1], fields[0].value);
  return 0;
}
