// The words table words.dbf, one row per line of the place list:
//
//   field       type  width  dec  content
//   word        C     80          place label
//   varname     C     10          never written
//   patcount    N     6      0    patents with at least one row at the place
//   wordcount   N     6      0    rows of the location copy at the place
//   fwordcount  N     10     5    sum of 1 / (rows of the row's patent), kept
//                                 at five decimals after every addition
//
// Index files left behind:
//
//   city2.ntx  temp2.dbf  "city + state + country"       64 bytes, unique
//   word.ntx   words.dbf  "word"                         80 bytes
//   nr.ntx     temp2.dbf  "nr + city + state + country"  74 bytes (replaces
//                                                        the page index of ti.dbf)

#include "lists/location_statistics.h"

#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "extract/structure_table.h"
#include "lists/list_file.h"
#include "lists/place_label.h"
#include "tables/file_ops.h"
#include "tables/table_engine.h"
#include "tables/text_rules.h"

namespace lists {
namespace {

constexpr const char* kPlaceListFile = "temp.txt";
constexpr std::size_t kPlaceListFirstPiece = 4;
constexpr const char* kPlaceKey = "city + state + country";
constexpr const char* kPatentPlaceKey = "nr + city + state + country";
constexpr const char* kForeignState = "XX";  // state of a non-U.S. row while the statistics run
constexpr const char* kBlankState = "  ";    // state of a non-U.S. row afterwards

// Field positions of a location copy (an inventor or assignee table).
struct LocationFields {
  explicit LocationFields(const tables::Table& table)
      : nr(table.field_index("nr")),
        city(table.field_index("city")),
        state(table.field_index("state")),
        country(table.field_index("country")) {}

  PlaceFields place(const tables::Table& table) const {
    return {table.read_raw(city), table.read_raw(state), table.read_raw(country)};
  }
  std::string_view page_key(const tables::Table& table) const { return table.read_raw(nr); }
  // The place as the indexes compare it: the full-width fields, blanks included.
  std::string place_key(const tables::Table& table) const {
    std::string key(table.read_raw(city));
    key += table.read_raw(state);
    key += table.read_raw(country);
    return key;
  }
  bool is_us(const tables::Table& table) const { return text::equals(table.read_raw(country), "US"); }

  int nr;       // page key
  int city;     // C 60
  int state;    // C 2
  int country;  // C 2
};

// Field positions of the words table.
struct WordsFields {
  explicit WordsFields(const tables::Table& table)
      : patcount(table.field_index("patcount")),
        wordcount(table.field_index("wordcount")),
        fwordcount(table.field_index("fwordcount")) {}

  int patcount;
  int wordcount;
  int fwordcount;
};

// The sum is read back from the field, so it carries the field's rounding.
void add_to(tables::Table& table, int field, double amount) {
  table.write_number(field, table.read_number(field) + amount);
}

tables::Table& open_in_slot(tables::Engine& engine, int slot, const std::string& table_name,
                            const char* next_operation) {
  engine.select(slot);
  engine.open_table(table_name);
  return engine.table(next_operation);
}

// Pass 1: words.dbf, empty, open in slot 1.
void make_words_table(tables::Engine& engine) {
  engine.select(1);
  extract::new_structure_table(engine);
  extract::add_field_row(engine, "word", "c", 80);
  extract::add_field_row(engine, "varname", "c", 10);
  extract::add_field_row(engine, "patcount", "n", 6, 0);
  extract::add_field_row(engine, "wordcount", "n", 6, 0);
  extract::add_field_row(engine, "fwordcount", "n", 10, 5);
  extract::create_table_from_structure(engine, "words");
  engine.open_table("words");
}

// Pass 2, the location copy: temp2.dbf in slot 2, its non-U.S. rows with state "XX".
tables::Table& make_location_copy(tables::Engine& engine, const std::string& map_choice) {
  tables::Table& source = open_in_slot(engine, 2, map_choice == "inv" ? "inv" : "ass", "COPY_TABLE");
  tables::delete_file("temp2.dbf");
  source.copy_to("temp2");
  tables::Table& copy = open_in_slot(engine, 2, "temp2", "APPLY_WHERE");
  const LocationFields fields(copy);
  copy.apply_where([&](tables::Table& row) { row.write_text(fields.state, kForeignState); },
                   [&](const tables::Table& row) { return !fields.is_us(row); });
  return copy;
}

// Pass 2, the place list: one line and one words row per distinct place, in
// the order of city2.ntx.
void write_place_list(tables::Engine& engine, console::Console& console, tables::Table& copy,
                      const std::string& map_choice) {
  const LocationFields fields(copy);
  engine.set_unique(true);
  copy.build_index("city2", kPlaceKey);
  open_echo_file(console, kPlaceListFile);
  for (copy.go_first(); !copy.at_end(); copy.skip()) {
    const PlaceFields place = fields.place(copy);
    const std::optional<std::string> line = place_list_line(place);
    if (!line) continue;
    console.print_line(*line);
    engine.select(1);
    tables::Table& words = engine.table("APPEND_RECORD");
    words.append_record();
    words.write_text(words.field_index("word"), place_label(place));
    engine.select(2);
  }
  console.print_line("");
  close_echo_file(console);
  copy_list(kPlaceListFile, "cit_" + map_choice + ".txt", kPlaceListFirstPiece, false);
  copy.close_indexes();
  engine.set_unique(false);
  engine.close_all();
}

// Pass 3: wordcount and fwordcount, row by row of the location copy.
void count_rows(tables::Engine& engine, const std::string& map_choice) {
  tables::Table& patents = open_in_slot(engine, 3, "ti", "OPEN_INDEX");
  patents.open_index("nr");
  tables::Table& words = open_in_slot(engine, 1, "words", "BUILD_INDEX");
  words.build_index("word", "word");
  tables::Table& copy = open_in_slot(engine, 2, "temp2", "GO_FIRST");

  const int row_count_field = patents.field_index("nr" + map_choice);
  const LocationFields fields(copy);
  const WordsFields words_fields(words);
  for (copy.go_first(); !copy.at_end(); copy.skip()) {
    const std::string label = place_label(fields.place(copy));
    patents.seek(fields.page_key(copy));
    const double rows_of_patent = patents.read_number(row_count_field);
    words.seek(label);
    if (!words.found()) continue;
    add_to(words, words_fields.wordcount, 1);
    if (rows_of_patent > 0) add_to(words, words_fields.fwordcount, 1 / rows_of_patent);
  }
  engine.close_all();
}

// One patcount for each distinct place among the rows of one patent; the rows
// come grouped by place in the order of nr.ntx.
void count_places_of_patent(tables::Table& copy, const LocationFields& fields, tables::Table& words,
                            const WordsFields& words_fields, const std::string& page_key) {
  copy.seek(page_key);
  while (!copy.at_end() && text::exactly_equal(fields.page_key(copy), page_key)) {
    const std::string place = fields.place_key(copy);
    words.seek(place_label(fields.place(copy)));
    if (words.found()) add_to(words, words_fields.patcount, 1);
    do {
      copy.skip();
    } while (!copy.at_end() && text::exactly_equal(fields.page_key(copy), page_key) &&
             text::exactly_equal(fields.place_key(copy), place));
  }
}

// Pass 4: patcount, patent by patent, then the blank states written back.
void count_patents(tables::Engine& engine) {
  tables::Table& patents = open_in_slot(engine, 1, "ti", "GO_FIRST");
  tables::Table& copy = open_in_slot(engine, 2, "temp2", "BUILD_INDEX");
  copy.build_index("nr", kPatentPlaceKey);
  tables::Table& words = open_in_slot(engine, 3, "words", "BUILD_INDEX");
  words.build_index("word", "word");

  const int patent_key = patents.field_index("nr");
  const LocationFields fields(copy);
  const WordsFields words_fields(words);
  for (patents.go_first(); !patents.at_end(); patents.skip()) {
    count_places_of_patent(copy, fields, words, words_fields, std::string(patents.read_raw(patent_key)));
  }

  engine.select(2);
  copy.apply_where([&](tables::Table& row) { row.write_text(fields.state, kBlankState); },
                   [&](const tables::Table& row) { return !fields.is_us(row); });
}

}  // namespace

void location_statistics(tables::Engine& engine, console::Console& console, const std::string& map_choice) {
  make_words_table(engine);
  tables::Table& copy = make_location_copy(engine, map_choice);
  write_place_list(engine, console, copy, map_choice);
  count_rows(engine, map_choice);
  count_patents(engine);
}

}  // namespace lists
