#pragma once
// Test support for the list tests: small patent, inventor, assignee and
// cited-document tables made the way the page loop leaves them, and readers
// for the tables the lists write.

#include <ostream>
#include <string>
#include <vector>

#include "extract/output_tables.h"
#include "extract/page_context.h"
#include "extract/structure_table.h"
#include "tables/table_engine.h"

namespace lists::test_tables {

struct Patent {
  std::string nr;     // page key
  std::string patnr;  // patent number
  int nrinv = 0;      // 0 leaves the field blank
  int nrass = 0;
};

struct Place {
  std::string nr;       // page key
  std::string city;
  std::string state;
  std::string country;
};

struct CitedDocument {
  std::string patnr;
  std::string date;
  std::string us;  // "Y" or "N"
};

struct Run {
  std::vector<Patent> patents = {};
  std::vector<Place> inventors = {};
  std::vector<Place> assignees = {};
  std::vector<CitedDocument> cited = {};
  bool page_index = true;  // leave nr.ntx on ti.dbf as the page loop does
};

inline void write(tables::Table& t, const char* field, const std::string& value) {
  t.write_text(t.field_index(field), value);
}

inline void append_places(tables::Table& t, const std::vector<Place>& places, const char* name_field,
                          const char* number_field) {
  std::string last_page;
  int number = 0;
  for (const Place& p : places) {
    number = p.nr == last_page ? number + 1 : 1;
    last_page = p.nr;
    t.append_record();
    write(t, "nr", p.nr);
    write(t, name_field, "Person " + std::to_string(number));
    t.write_number(t.field_index(number_field), number);
    write(t, "city", p.city);
    write(t, "state", p.state);
    write(t, "country", p.country);
  }
}

// Creates the eight output tables filled from `run`; everything is closed
// afterwards and slot 1 is current.
inline void make_run_tables(tables::Engine& engine, const Run& run) {
  extract::new_structure_table(engine);
  extract::create_output_tables(engine);

  engine.select(extract::kPatentSlot);
  tables::Table& ti = engine.table();
  for (const Patent& p : run.patents) {
    ti.append_record();
    write(ti, "nr", p.nr);
    write(ti, "patnr", p.patnr);
    if (p.nrinv > 0) ti.write_number(ti.field_index("nrinv"), p.nrinv);
    if (p.nrass > 0) ti.write_number(ti.field_index("nrass"), p.nrass);
  }
  if (run.page_index && !run.patents.empty()) ti.build_index("nr", "nr");

  engine.select(extract::kInventorSlot);
  append_places(engine.table(), run.inventors, "inv", "invnr");
  engine.select(extract::kAssigneeSlot);
  append_places(engine.table(), run.assignees, "ass", "assnr");

  engine.select(extract::kCitedDocSlot);
  tables::Table& kordel = engine.table();
  for (const CitedDocument& d : run.cited) {
    kordel.append_record();
    write(kordel, "patnr", d.patnr);
    write(kordel, "date", d.date);
    write(kordel, "us", d.us);
  }
  engine.close_all();
}

// One row of words.dbf, numeric fields as their stored text.
struct WordRow {
  std::string word;        // trailing blanks removed
  std::string patcount;    // N 6
  std::string wordcount;   // N 6
  std::string fwordcount;  // N 10.5
  bool operator==(const WordRow&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const WordRow& row) {
  return out << "{\"" << row.word << "\", \"" << row.patcount << "\", \"" << row.wordcount << "\", \""
             << row.fwordcount << "\"}";
}

inline std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The rows of words.dbf in record order (closes every table first).
inline std::vector<WordRow> read_words(tables::Engine& engine) {
  engine.close_all();
  engine.open_table("words");
  tables::Table& t = engine.table();
  std::vector<WordRow> rows;
  for (t.go_first(); !t.at_end(); t.skip()) {
    rows.push_back({trimmed(t.read_text(t.field_index("word"))), t.read_text(t.field_index("patcount")),
                    t.read_text(t.field_index("wordcount")), t.read_text(t.field_index("fwordcount"))});
  }
  engine.close_all();
  return rows;
}

}  // namespace lists::test_tables
