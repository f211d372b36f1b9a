#pragma once
// What every fuzz target of the project shares: a private working directory
// made once per process, and a console that answers every error report the
// way a researcher who wants the run to go on would.
//
//   static fuzz::Workplace& place = fuzz::workplace();
//   fuzz::InsideWorkplace inside(place);  // the input's files live here
//
// The process's own current directory is left as libFuzzer knows it between
// inputs, so that corpus directories and crash files given as relative paths
// stay where they were meant to be.

#include <filesystem>
#include <string>
#include <string_view>

#include "console/console.h"
#include "tables/table_engine.h"

namespace fuzz {

// Chooses "Default" where the report offers it and "Quit" otherwise (never
// "Retry", which would ask the same again for ever); shows nothing.
class DefaultingConsole : public console::Console {
 public:
  DefaultingConsole() = default;
  DefaultingConsole(const DefaultingConsole&) = delete;
  DefaultingConsole& operator=(const DefaultingConsole&) = delete;

  void clear() override {}
  void write_at(int, int, std::string_view) override {}
  console::KeyPress read_key() override { return {console::Key::EndOfInput, 0}; }
  int alert(const std::vector<std::string>& lines, const std::vector<std::string>& buttons) override;
  void write_error(std::string_view) override {}
  console::CommandStart run_command(const std::string&) override { return console::CommandStart::Started; }

 protected:
  void show_line(std::string_view) override {}
  void show_field(const console::EditField&, const std::string&, int) override {}
};

// The private directory of this process, removed when the process ends
// normally; error reports go to a DefaultingConsole from the first call on.
class Workplace {
 public:
  Workplace();
  ~Workplace();
  Workplace(const Workplace&) = delete;
  Workplace& operator=(const Workplace&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;  // under the system's temporary directory
  DefaultingConsole console_;   // answers the error reports
};

// The workplace of this process, made on the first call.
Workplace& workplace();

// The workplace is the current directory while one lives.
class InsideWorkplace {
 public:
  explicit InsideWorkplace(const Workplace& place);
  ~InsideWorkplace();
  InsideWorkplace(const InsideWorkplace&) = delete;
  InsideWorkplace& operator=(const InsideWorkplace&) = delete;

 private:
  std::filesystem::path previous_;  // the current directory before
};

// The tables of a page target, made once and emptied before each page, so
// that every page is the first page of a fresh run; made anew now and then
// (a memo file only grows) and after a report that ended the run.
class TablesOfRun {
 public:
  using Step = void (*)(tables::Engine&);
  // `make` creates and opens the tables; `empty` empties them.
  TablesOfRun(Step make, Step empty) : make_(make), empty_(empty) {}
  TablesOfRun(const TablesOfRun&) = delete;
  TablesOfRun& operator=(const TablesOfRun&) = delete;

  // The tables open and empty, as before the first page of a run.
  tables::Engine& for_next_page();
  // A report ended the run: nothing is known of the tables any more.
  void make_anew() { pages_ = 0; }

 private:
  Step make_;               // creates and opens the tables
  Step empty_;              // empties the open tables
  tables::Engine engine_;
  int pages_ = 0;           // pages since the tables were made
};

// Writes the bytes to a file of the current directory, replacing it.
void write_input_file(const std::string& name, std::string_view bytes);
// The whole file ("" when it is missing).
std::string read_whole_file(const std::string& name);

}  // namespace fuzz
