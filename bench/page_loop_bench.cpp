// page_loop_bench <pages> [parent directory] [seed]
// Generates p1.txt .. p<pages>.txt in a fresh directory patdbf-bench-<pages>
// under the parent directory (the system temp directory), then times table
// creation and the main page loop over them, and checks the front-page fields
// of every record of ti.dbf against what the generator wrote. Run it under
// /usr/bin/time -v for the peak memory. The directory is removed afterwards
// unless a parent was given.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/page_generator.h"
#include "extract/line_table_file.h"
#include "extract/page_loop.h"
#include "tables/table_engine.h"
#include "tables/text_rules.h"

namespace {

using Clock = std::chrono::steady_clock;

// The steady clock never goes back, so a change of the system time during a run can't distort the
// result.
double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Ends the whole program when a page can't be written, so callers need no check and the loop is
// never timed over an incomplete set of pages.
void write_page(const std::string& name, const std::string& bytes) {
  std::FILE* file = std::fopen(name.c_str(), "wb");
  if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    std::fprintf(stderr, "page_loop_bench: cannot write %s\n", name.c_str());
    std::exit(1);
  }
  std::fclose(file);
}

// Reads from the table's current record. Trimming removes the padding of the fixed-width field, so
// the value can be compared with the unpadded text in the facts.
std::string field(tables::Table& table, const char* name) {
  return std::string(text::trim(table.read_raw(table.field_index(name))));
}

// Counts the records whose front-page fields differ from the generated facts.
long long count_mismatches(tables::Engine& engine, long long pages, std::uint64_t seed) {
  engine.select(2);
  engine.open_table("ti");
  tables::Table& ti = engine.table();
  // A wrong number of records counts as one mismatch from the start, so missing records are
  // noticed even when all those present agree.
  long long mismatches = ti.record_count() == static_cast<std::uint32_t>(pages) ? 0 : 1;
  long long n = 1;
  // Record n must belong to page n, so `n` moves along with the table. The facts are generated
  // again from the seed instead of being kept from the writing step, which spares holding them all
  // in memory.
  for (ti.go_first(); !ti.at_end(); ti.skip(), ++n) {
    const bench::PatentFacts facts = bench::generate_patent_page(seed, n).facts;
    const bool same = field(ti, "nr") == "n" + std::to_string(n) && field(ti, "patnr") == facts.patent_number &&
                      field(ti, "date") == facts.date && ti.read_number(ti.field_index("year")) == facts.year &&
                      field(ti, "ti") == facts.title && field(ti, "applnr") == facts.application_number &&
                      field(ti, "filed") == facts.filed && field(ti, "primex") == facts.primary_examiner &&
                      field(ti, "assex") == facts.assistant_examiner && field(ti, "attorn") == facts.attorney;
    if (!same) {
      // At most three records are named on stderr, or two when the record count was already wrong,
      // since that uses up one of the three. The rest are only counted.
      if (mismatches < 3) std::fprintf(stderr, "page %lld: fields differ from the generated page\n", n);
      ++mismatches;
    }
  }
  engine.close_all();
  return mismatches;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: page_loop_bench <pages> [parent directory] [seed]\n");
    return 2;
  }
  const long long pages = std::atoll(argv[1]);
  // The arguments are positional, so a seed can be given only together with a parent directory,
  // and such a run keeps its files.
  const bool own_directory = argc < 3;
  const std::filesystem::path directory =
      (own_directory ? std::filesystem::temp_directory_path() : std::filesystem::path(argv[2])) /
      ("patdbf-bench-" + std::to_string(pages));
  const std::uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
  // Clears what an earlier run with the same page count left behind, so no old page or table mixes
  // with the new ones. Only the subdirectory is removed, never the parent itself.
  std::filesystem::remove_all(directory);
  std::filesystem::create_directories(directory);
  // Pages and tables are named without a path from here on, so this must come before the first
  // page is written.
  std::filesystem::current_path(directory);

  Clock::time_point start = Clock::now();
  std::uintmax_t page_bytes = 0;
  for (long long n = 1; n <= pages; ++n) {
    const std::string bytes = bench::as_page_text(bench::generate_patent_page(seed, n));
    page_bytes += bytes.size();
    write_page("p" + std::to_string(n) + ".txt", bytes);
  }
  const double generate_seconds = seconds_since(start);

  // The clock starts anew, which keeps page generation out of the loop time.
  start = Clock::now();
  {
    // The engine lives only in this block, so closing the tables, deleting the line table file and
    // destroying the engine all fall within the measured time.
    tables::Engine engine;
    extract::create_tables(engine);
    extract::run_page_loop(engine, 1);
    engine.close_all();
    extract::delete_line_table_file();
  }
  const double loop_seconds = seconds_since(start);

  // A second engine reads the tables back from disk after the clock has been read, so the check
  // adds nothing to the loop time.
  tables::Engine engine;
  const long long mismatches = count_mismatches(engine, pages, seed);

  std::printf("pages %lld (%.1f MB of page text, %.0f KB a page), generated in %.2f s\n", pages,
              static_cast<double>(page_bytes) / 1e6, static_cast<double>(page_bytes) / 1e3 / static_cast<double>(pages),
              generate_seconds);
  std::printf("table creation and page loop: %.2f s, %.3f ms a page\n", loop_seconds,
              loop_seconds * 1e3 / static_cast<double>(pages));
  std::printf("records checked against the generated pages: %lld differ\n", mismatches);

  std::filesystem::current_path(directory.parent_path());
  if (own_directory) std::filesystem::remove_all(directory);
  // The exit status is 1 on any mismatch, so a calling script can tell a fast but wrong run from a
  // good one.
  return mismatches == 0 ? 0 : 1;
}
