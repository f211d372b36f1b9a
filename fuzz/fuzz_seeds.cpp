// fuzz_seeds <source dir> <seed dir>: the first corpus of every fuzz target,
// made from the project's own pages and tables. Each target gets a folder of
// its name under <seed dir>; what was there before is replaced.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "extract/structure_table.h"
#include "fuzz/fuzz_workplace.h"
#include "fuzz/table_files.h"
#include "tables/table_engine.h"

namespace fs = std::filesystem;

namespace {

// The files of `folder` whose names begin with `prefix` and end with `extension`.
std::vector<fs::path> files_like(const fs::path& folder, const std::string& prefix, const std::string& extension) {
  std::vector<fs::path> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0 && entry.path().extension() == extension) found.push_back(entry.path());
  }
  return found;
}

class SeedFolder {
 public:
  SeedFolder(const fs::path& seeds, const std::string& target) : folder_(seeds / target) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }

  void add(std::string_view bytes) {
    fuzz::write_input_file((folder_ / ("seed-" + std::to_string(++count_))).string(), bytes);
  }
  void add_files(const std::vector<fs::path>& files) {
    for (const fs::path& file : files) add(fuzz::read_whole_file(file.string()));
  }

 private:
  fs::path folder_;
  int count_ = 0;
};

// Line ends at the 512-byte seams and blanks at the end, which the samples
// do not show.
void add_seam_pages(SeedFolder& folder) {
  const std::string filler(511, 'a');
  folder.add("");
  folder.add("a\nb");
  folder.add(filler + "\r\n" + "tail   ");
  folder.add(filler + "\r\r\r\n" + std::string(600, '\r') + "   ");
  folder.add(std::string(512, ' ') + "x   \x1a");
}

// A page whose lines are longer than the main line table's 15370
// characters, so that the fuzzer tries pages of that size.
void add_long_line_page(SeedFolder& folder, const fs::path& page) {
  const std::string text = fuzz::read_whole_file(page.string());
  const std::size_t second_line = text.find("\r\n") + 2;
  folder.add(text.substr(0, second_line) + std::string(16000, 'x') + "<TITLE>" + std::string(100, 'y') + "\r\n" +
             text.substr(second_line));
}

// A table of many records with memo texts and an index over two fields, so
// that the index has more than one level.
std::string generated_table(const fs::path& scratch, bool unique) {
  const fs::path previous = fs::current_path();
  fs::create_directories(scratch);
  fs::current_path(scratch);
  {
    tables::Engine engine;
    engine.set_unique(unique);
    extract::new_structure_table(engine);
    extract::add_field_row(engine, "nr", "c", 10);
    extract::add_field_row(engine, "name", "c", 30);
    extract::add_field_row(engine, "tc", "n", 5, 1);
    extract::add_field_row(engine, "abs", "m", std::nullopt);
    extract::create_table_from_structure(engine, "t");
    tables::Table& table = engine.table();
    for (int i = 1; i <= 400; ++i) {
      table.append_record();
      table.write_text(table.field_index("nr"), "n" + std::to_string(i % 170));
      table.write_text(table.field_index("name"), "name " + std::to_string(i * 7919 % 1000));
      table.write_number(table.field_index("tc"), i / 3.0);
      if (i % 10 == 0) table.write_memo(table.field_index("abs"), std::string(static_cast<std::size_t>(i), 'm'));
    }
    table.build_index("t", "nr + name");
    engine.close_all();
  }
  std::string joined = fuzz::join_table_files(fuzz::read_whole_file("t.dbf"), fuzz::read_whole_file("t.dbt"),
                                              fuzz::read_whole_file("t.ntx"));
  fs::current_path(previous);
  fs::remove_all(scratch);
  return joined;
}

void add_table_files(SeedFolder& folder, const fs::path& run, const char* dbf, const char* dbt, const char* ntx) {
  auto read = [&](const char* name) { return name == nullptr ? std::string() : fuzz::read_whole_file((run / name).string()); };
  folder.add(fuzz::join_table_files(read(dbf), read(dbt), read(ntx)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fuzz_seeds <source dir> <seed dir>\n");
    return 2;
  }
  const fs::path source = fs::absolute(argv[1]);
  const fs::path seeds = fs::absolute(argv[2]);
  const fs::path samples = source / "samples";
  const fs::path run = source / "driver" / "testdata" / "whole_run" / "inv";
  const fs::path run_ass = source / "driver" / "testdata" / "whole_run" / "ass";

  SeedFolder conversion(seeds, "page_conversion_fuzz");
  conversion.add_files(files_like(samples, "p", ".htm"));
  conversion.add_files(files_like(samples, "q", ".htm"));
  add_seam_pages(conversion);

  SeedFolder patent(seeds, "patent_page_fuzz");
  patent.add_files(files_like(run, "p", ".txt"));
  patent.add("");
  add_long_line_page(patent, run / "p1.txt");

  SeedFolder citation(seeds, "citation_page_fuzz");
  citation.add_files(files_like(run, "q", ".txt"));
  citation.add("");
  citation.add("\x1a");

  SeedFolder table(seeds, "table_files_fuzz");
  add_table_files(table, run, "ti.dbf", "ti.dbt", nullptr);
  add_table_files(table, run, "litref.dbf", "litref.dbt", nullptr);
  add_table_files(table, run, "temp2.dbf", nullptr, "nr.ntx");
  add_table_files(table, run, "temp2.dbf", nullptr, "city2.ntx");
  add_table_files(table, run, "words.dbf", nullptr, "word.ntx");
  add_table_files(table, run, "citing.dbf", nullptr, "patnr.ntx");
  add_table_files(table, run_ass, "words.dbf", nullptr, "word.ntx");
  for (const char* name : {"ass.dbf", "cited.dbf", "cpcclass.dbf", "intclass.dbf", "inv.dbf", "kordel.dbf",
                           "temp.dbf", "usclass.dbf"}) {
    add_table_files(table, run, name, nullptr, nullptr);
  }
  table.add(generated_table(seeds / "scratch", false));
  table.add(generated_table(seeds / "scratch", true));
  return 0;
}
