// table_engine_bench [records [parent directory]]
// Appends `records` (default 1,000,000) records of 1,100 bytes to a table
// whose non-unique index on a 10-character key is open, closes it, opens it
// again with the index and seeks every key once. Prints the times, the file
// sizes and the peak memory; compare with dd writing a file of the same size:
//   dd if=/dev/zero of=big bs=1100 count=1000000
// It works in table_engine_bench/ under the parent directory (the system temp
// directory), made afresh; that directory is removed afterwards unless a
// parent was given.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tables/error_report.h"
#include "tables/table_engine.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

long peak_rss_mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

// The page keys of the page loop: "n1", "n2", ...
std::string key_of(long i) { return "n" + std::to_string(i); }

void create_table(tables::Engine& engine, const std::string& name) {
  engine.create_structure_table("stru");
  tables::Table& s = engine.table();
  // A character width above 255 is given as low byte and high byte.
  auto row = [&](const char* name, const char* type, int len) {
    s.append_record();
    s.write_text(0, name);
    s.write_text(1, type);
    s.write_number(2, len % 256);
    s.write_number(3, len / 256);
  };
  row("nr", "C", 10);
  row("body", "C", 1089);  // record length 1 + 10 + 1089 = 1100
  engine.create_table_from_rows(name, "stru");
}

}  // namespace

int main(int argc, char** argv) {
  long records = argc > 1 ? std::atol(argv[1]) : 1000000;
  bool keep = argc > 2;
  std::filesystem::path dir =
      (keep ? std::filesystem::path(argv[2]) : std::filesystem::temp_directory_path()) / "table_engine_bench";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);

  tables::Engine engine;
  create_table(engine, "big");
  tables::Table& t = engine.table();
  t.build_index("nr", "nr");
  std::string body(1089, 'x');

  Clock::time_point start = Clock::now();
  for (long i = 1; i <= records; ++i) {
    t.append_record();
    t.write_text(0, key_of(i));
    t.write_text(1, body);
  }
  engine.close_all();
  double append_seconds = seconds_since(start);

  start = Clock::now();
  engine.open_table("big");
  tables::Table& again = engine.table();
  again.open_index("nr");
  long missing = 0;
  for (long i = 1; i <= records; ++i) {
    again.seek(key_of(i));
    if (!again.found() || again.record_number() != static_cast<std::uint32_t>(i)) ++missing;
  }
  double seek_seconds = seconds_since(start);
  engine.close_all();

  long page_records = records / 10;
  create_table(engine, "pages");
  tables::Table& pages = engine.table();
  start = Clock::now();
  for (long i = 1; i <= page_records; ++i) {
    pages.append_record();
    pages.write_text(0, key_of(i));
    pages.build_index("pages", "nr");
    pages.seek(key_of(i));
    if (!pages.found()) ++missing;
  }
  engine.close_all();
  double page_seconds = seconds_since(start);

  std::printf("records            %ld\n", records);
  std::printf("table file         %ju bytes\n", static_cast<std::uintmax_t>(std::filesystem::file_size("big.dbf")));
  std::printf("index file         %ju bytes\n", static_cast<std::uintmax_t>(std::filesystem::file_size("nr.ntx")));
  std::printf("append + close     %.2f s (%.0f records/s)\n", append_seconds, records / append_seconds);
  std::printf("seek every key     %.2f s (%.0f seeks/s)\n", seek_seconds, records / seek_seconds);
  std::printf("page loop pattern  %.2f s for %ld records (append, build index, seek)\n", page_seconds,
              page_records);
  std::printf("seeks not found    %ld\n", missing);
  std::printf("peak memory        %ld MB\n", peak_rss_mb());

  if (!keep) {
    std::filesystem::current_path(dir.parent_path());
    std::filesystem::remove_all(dir);
  }
  return missing == 0 ? 0 : 1;
}
