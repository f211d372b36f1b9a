// The page conversion against a plain copy of the same page files.
//
//   normalizer_bench [megabytes [directory]]
//
// Writes generated patent pages p1.htm, p2.htm, ... (LF line ends, so every
// line end is widened) until `megabytes` (200) are reached, in a fresh
// directory under `directory` (the system temp directory), then times, in
// alternating rounds, `cp p*.htm` into a subdirectory and the conversion of
// every page into p<N>.txt. Prints the best round of each and their ratio.
// Both start from the page cache and write new files.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/page_generator.h"
#include "console/shell_command.h"
#include "intake/page_normalizer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 5;
constexpr std::uint64_t kSeed = 20240611;

struct PageSet {
  long long pages = 0;
  std::uintmax_t bytes = 0;
};

PageSet write_pages(std::uintmax_t wanted_bytes) {
  PageSet set;
  while (set.bytes < wanted_bytes) {
    ++set.pages;
    const std::string page = bench::as_htm(bench::generate_patent_page(kSeed, set.pages));
    std::ofstream out("p" + std::to_string(set.pages) + ".htm", std::ios::binary | std::ios::trunc);
    out.write(page.data(), static_cast<std::streamsize>(page.size()));
    set.bytes += page.size();
  }
  return set;
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double time_copy() {
  console::run_shell_command("rm -rf copy && mkdir copy");
  const auto start = Clock::now();
  console::run_shell_command("cp p*.htm copy/");
  return seconds_since(start);
}

double time_conversion() {
  console::run_shell_command("rm -f p*.txt");
  const auto start = Clock::now();
  intake::convert_pages('p', 1);
  return seconds_since(start);
}

std::uintmax_t bytes_of_page_texts(long long pages) {
  std::uintmax_t total = 0;
  for (long long n = 1; n <= pages; ++n) total += fs::file_size("p" + std::to_string(n) + ".txt");
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  const double megabytes = argc > 1 ? std::atof(argv[1]) : 200.0;
  const fs::path parent = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path();
  const fs::path dir = parent / ("normalizer-bench-" + std::to_string(Clock::now().time_since_epoch().count()));
  fs::create_directories(dir);
  const fs::path previous = fs::current_path();
  fs::current_path(dir);

  const PageSet set = write_pages(static_cast<std::uintmax_t>(megabytes * 1024 * 1024));
  std::printf("%lld pages, %.1f MB in %s\n", set.pages, static_cast<double>(set.bytes) / 1048576.0, dir.c_str());

  double best_copy = 1e30;
  double best_conversion = 1e30;
  for (int round = 1; round <= kRounds; ++round) {
    const double copy = time_copy();
    const double conversion = time_conversion();
    std::printf("round %d: cp %.3f s, conversion %.3f s\n", round, copy, conversion);
    if (copy < best_copy) best_copy = copy;
    if (conversion < best_conversion) best_conversion = conversion;
  }
  const double mb = static_cast<double>(set.bytes) / 1048576.0;
  std::printf("page texts: %.1f MB\n", static_cast<double>(bytes_of_page_texts(set.pages)) / 1048576.0);
  std::printf("best cp:         %.3f s (%.0f MB/s)\n", best_copy, mb / best_copy);
  std::printf("best conversion: %.3f s (%.0f MB/s)\n", best_conversion, mb / best_conversion);
  std::printf("conversion / cp: %.2f\n", best_conversion / best_copy);

  fs::current_path(previous);
  fs::remove_all(dir);
  return 0;
}
