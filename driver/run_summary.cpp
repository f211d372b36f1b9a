#include "driver/run_summary.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "console/console.h"
#include "console/platform.h"
#include "intake/page_normalizer.h"
#include "summary/run_record.h"
#include "summary/summary_text.h"
#include "tables/file_ops.h"
#include "tables/text_rules.h"

namespace driver {

namespace {

// The output tables in the order a researcher meets them.
constexpr const char* kOutputTables[] = {"ti.dbf",       "inv.dbf",     "ass.dbf",   "kordel.dbf",
                                         "litref.dbf",   "usclass.dbf", "intclass.dbf", "cpcclass.dbf",
                                         "words.dbf",    "citing.dbf",  "cited.dbf"};

// A page file name of `prefix` as the loops form it ("p7.htm", "p-3.txt"):
// its number, or nothing for any other name ("p07.htm", "plan.txt").
std::optional<long long> page_number_of(const std::string& name, char prefix) {
  if (name.size() < 6 || name[0] != prefix) return std::nullopt;
  const std::string extension = name.substr(name.size() - 4);
  if (extension != ".htm" && extension != ".txt") return std::nullopt;
  const std::string digits = name.substr(1, name.size() - 5);
  const std::size_t first_digit = !digits.empty() && digits[0] == '-' ? 1 : 0;
  if (digits.size() <= first_digit || digits.size() - first_digit > 18) return std::nullopt;
  for (std::size_t i = first_digit; i < digits.size(); ++i) {
    if (digits[i] < '0' || digits[i] > '9') return std::nullopt;
  }
  const long long number = std::stoll(digits);
  if (intake::page_file_name(prefix, number, extension.c_str()) != name) return std::nullopt;
  return number;
}

// A name that is a page name only once lower-cased ("P1.HTM").
bool is_capital_page_name(const std::string& name, char prefix) {
  const std::string lower = text::lower(name);
  return lower != name && lower.size() > 4 && lower.substr(lower.size() - 4) == ".htm" &&
         page_number_of(lower, prefix).has_value();
}

summary::UnreadPages unread_pages(const summary::PageLoopReach& reach, const std::vector<std::string>& names) {
  summary::UnreadPages unread;
  // Number -> the file that stands for it, the page itself before its text.
  std::map<long long, std::string> higher;
  for (const std::string& name : names) {
    if (is_capital_page_name(name, reach.prefix)) {
      // Where names do not differ by case, the loop has read it as its lower-case name.
      if (!tables::file_exists(text::lower(name))) unread.capital_names.push_back(name);
      continue;
    }
    const std::optional<long long> number = page_number_of(name, reach.prefix);
    if (!number || !reach.ended || *number <= reach.stopped_at) continue;
    std::string& file = higher[*number];
    if (file.empty() || name.substr(name.size() - 4) == ".htm") file = name;
  }
  if (reach.ended) {
    unread.stop_page_present = tables::file_exists(intake::page_file_name(reach.prefix, reach.stopped_at, ".htm"));
  }
  unread.higher_count = static_cast<long long>(higher.size());
  if (!higher.empty()) {
    unread.lowest_higher = higher.begin()->second;
    unread.highest_higher = higher.rbegin()->second;
  }
  return unread;
}

// The record count of a table's header (bytes 4 to 7, little-endian), read
// from the file itself so that no open table is needed.
std::optional<long long> header_records(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char header[8] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;
  return static_cast<long long>(header[4]) | static_cast<long long>(header[5]) << 8 |
         static_cast<long long>(header[6]) << 16 | static_cast<long long>(header[7]) << 24;
}

std::string results_directory() {
  std::error_code error;
  const std::filesystem::path here = std::filesystem::current_path(error);
  return error ? std::string(".") : here.string();
}

}  // namespace

summary::SummaryFacts gather_summary_facts() {
  summary::SummaryFacts facts;
  facts.run = summary::run_record().facts();
  const std::vector<std::string> names = console::matching_files("*");
  facts.patent_unread = unread_pages(facts.run.patent_pages, names);
  facts.citation_unread = unread_pages(facts.run.citation_pages, names);
  for (const char* table : kOutputTables) {
    if (const std::optional<long long> records = header_records(table)) facts.tables.push_back({table, *records});
  }
  facts.results_directory = results_directory();
  return facts;
}

void write_run_summary(console::Console& console) {
  if (!summary::run_record().claim_summary()) return;
  const summary::SummaryFacts facts = gather_summary_facts();
  // What stood on the error stream before (a report, "Interrupted") keeps a
  // line of its own.
  const std::string lead = facts.run.stopped_by.empty() ? "" : "\n";
  console.release_screen();
  console.write_error(lead + summary::summary_text(facts));
}

}  // namespace driver
