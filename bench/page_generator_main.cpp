// page_generator [--txt] <directory> <first page> <count> [seed]
// Writes p<N>.htm (LF line ends, as downloaded) or, with --txt, p<N>.txt
// (CR LF line ends, as the page loop reads them) into an existing directory.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/page_generator.h"

int main(int argc, char** argv) {
  int arg = 1;
  bool page_text = false;
  if (arg < argc && std::string(argv[arg]) == "--txt") {
    page_text = true;
    ++arg;
  }
  if (argc - arg < 3) {
    std::fprintf(stderr, "usage: page_generator [--txt] <directory> <first page> <count> [seed]\n");
    return 2;
  }
  const std::string directory = argv[arg];
  const long long first = std::atoll(argv[arg + 1]);
  const long long count = std::atoll(argv[arg + 2]);
  const std::uint64_t seed = argc - arg > 3 ? std::strtoull(argv[arg + 3], nullptr, 10) : 1;
  for (long long n = first; n < first + count; ++n) {
    bench::GeneratedPage page = bench::generate_patent_page(seed, n);
    const std::string bytes = page_text ? bench::as_page_text(page) : bench::as_htm(page);
    const std::string name = directory + "/p" + std::to_string(n) + (page_text ? ".txt" : ".htm");
    std::FILE* file = std::fopen(name.c_str(), "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
      std::fprintf(stderr, "page_generator: cannot write %s\n", name.c_str());
      if (file != nullptr) std::fclose(file);
      return 1;
    }
    std::fclose(file);
  }
  return 0;
}
