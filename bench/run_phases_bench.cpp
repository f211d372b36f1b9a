// run_phases_bench [--separate] [directory]
// Runs the phases of a whole run one by one in `directory` (the current one)
// with the scripted answers of the whole-run benchmark (no downloads, start 1,
// inventors), in the order the driver runs them, and prints the wall time of
// each. The console lines go to /dev/null. For finding where a run spends its
// time; the whole-run benchmark (whole_run_bench.sh) is the measure. With
// --separate the patent pages are converted first and the page loop then
// reads their text files, so that the two are timed apart.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "citations/citation_page_loop.h"
#include "citations/citation_questions.h"
#include "citations/citation_tables.h"
#include "citations/kordel4.h"
#include "citations/search_links.h"
#include "console/scripted_console.h"
#include "extract/line_table_file.h"
#include "extract/page_loop.h"
#include "intake/page_normalizer.h"
#include "lists/location_statistics.h"
#include "lists/patent_lists.h"
#include "tables/error_report.h"
#include "tables/file_ops.h"
#include "tables/table_engine.h"

namespace {

using Clock = std::chrono::steady_clock;

class PhaseClock {
 public:
  template <typename Phase>
  void run(const char* name, Phase phase) {
    const auto start = Clock::now();
    phase();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    times_.emplace_back(name, seconds);
  }
  void print() const {
    double total = 0;
    for (const auto& [name, seconds] : times_) total += seconds;
    for (const auto& [name, seconds] : times_) {
      std::printf("%-34s %7.3f s %5.1f %%\n", name.c_str(), seconds, 100 * seconds / total);
    }
    std::printf("%-34s %7.3f s\n", "all phases", total);
  }

 private:
  std::vector<std::pair<std::string, double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
  const bool separate = argc > 1 && std::string(argv[1]) == "--separate";
  if (separate) {
    --argc;
    ++argv;
  }
  if (argc > 1) std::filesystem::current_path(argv[1]);
  const char answers[] = "n1\rinvn1\r";
  std::FILE* in = fmemopen(const_cast<char*>(answers), sizeof answers - 1, "rb");
  std::FILE* out = std::fopen("/dev/null", "wb");
  if (in == nullptr || out == nullptr) return 1;
  console::ScriptedConsole console(in, out, stderr);
  tables::set_report_console(&console);
  // The answers of the start-up dialogue ("n", "1" Enter, "inv") are given
  // here instead of asked.
  for (int i = 0; i < 6; ++i) std::fgetc(in);

  tables::Engine engine;
  PhaseClock clock;
  clock.run("table creation", [&] { extract::create_tables(engine); });
  if (separate) {
    clock.run("conversion of the patent pages", [&] { intake::convert_pages('p', 1); });
    clock.run("page loop", [&] { extract::run_page_loop(engine, 1); });
  } else {
    clock.run("conversion and page loop", [&] { extract::convert_and_run_page_loop(engine, 1); });
  }
  clock.run("close-all", [&] {
    engine.close_all();
    tables::delete_file("data.dbf");
  });
  clock.run("patent-number list", [&] { lists::write_patent_number_list(engine, console); });
  clock.run("location statistics", [&] { lists::location_statistics(engine, console, "inv"); });
  lists::phase_reset(engine, console);
  long long start = 1;
  clock.run("citation questions", [&] { start = citations::ask_citation_questions(console); });
  clock.run("citation tables and list import", [&] {
    citations::create_citation_tables(engine);
    citations::import_patent_list(engine);
  });
  clock.run("conversion and citation page loop",
            [&] { citations::convert_and_run_citation_page_loop(engine, start); });
  clock.run("search links", [&] { citations::write_search_links(engine, console); });
  lists::phase_reset(engine, console);
  extract::delete_line_table_file();
  clock.run("citation count pass", [&] { citations::citation_count_pass(engine); });
  lists::phase_reset(engine, console);
  clock.run("citation count pass again", [&] { citations::citation_count_pass(engine); });
  lists::phase_reset(engine, console);
  clock.run("cited-patent list", [&] { lists::write_cited_patent_list(engine, console); });
  lists::phase_reset(engine, console);
  clock.print();
  tables::set_report_console(nullptr);
  return 0;
}
