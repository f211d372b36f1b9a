/*
 * Gives fuzz targets a private directory, files to read and write in it, and tables that are
 * reused between inputs. The Workplace owns the directory and the console that answers reports,
 * while an InsideWorkplace enters the directory for one scope and returns afterwards. TablesOfRun
 * counts pages to choose between emptying its tables and making them anew.
 */
#include "fuzz/fuzz_workplace.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

#include "tables/error_report.h"

namespace fuzz {

int DefaultingConsole::alert(const std::vector<std::string>&, const std::vector<std::string>& buttons) {
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (buttons[i] == "Default") return static_cast<int>(i);
  }
  // Without such a button the first one is chosen.
  return 0;
}

namespace {

// A name no other process took: create_directory is false for one that exists.
std::filesystem::path make_private_directory() {
  std::random_device random;
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (;;) {
    std::filesystem::path candidate = base / ("patdbf-fuzz-" + std::to_string(random()));
    if (std::filesystem::create_directory(candidate)) return candidate;
  }
}

}  // namespace

Workplace::Workplace() : path_(make_private_directory()) { tables::set_report_console(&console_); }

Workplace::~Workplace() {
  // The console is a member and dies right after this body, so it is unhooked first.
  tables::set_report_console(nullptr);
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

Workplace& workplace() {
  static Workplace place;
  return place;
}

InsideWorkplace::InsideWorkplace(const Workplace& place) : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(place.path());
}

InsideWorkplace::~InsideWorkplace() {
  // The error code overload keeps a failed return from throwing out of a destructor.
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

void write_input_file(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + name);
}

std::string read_whole_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pages between two makings of the tables.
constexpr int kPagesPerTables = 1000;

tables::Engine& TablesOfRun::for_next_page() {
  if (pages_ == 0) {
    // A run that ended early may have left tables open.
    engine_.close_all();
    make_(engine_);
  } else {
    empty_(engine_);
  }
  // Counts 0 to 999, so calls 1, 1001 and 2001 make the tables; if making throws, the count stays
  // 0 and the next call tries again.
  pages_ = (pages_ + 1) % kPagesPerTables;
  return engine_;
}

}  // namespace fuzz
