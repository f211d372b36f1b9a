#pragma once
// Test support for the extractors: a scratch directory with the output
// tables created in their slots, a line table to load page lines into, the
// fake console that answers the error report, and a read-back of a table's
// records as trimmed texts.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/fake_console.h"
#include "extract/page_context.h"
#include "extract/page_loop.h"
#include "intake/line_table.h"
#include "tables/error_report.h"
#include "tables/table_engine.h"
#include "tables/text_rules.h"
#include "testing/scratch_dir.h"

namespace extract {

using PageLines = std::vector<std::string_view>;

// Page lines joined with CR LF, as the page text file holds them.
inline std::string page_bytes(const PageLines& lines) {
  std::string bytes;
  for (std::string_view line : lines) {
    bytes.append(line);
    bytes.append("\r\n");
  }
  return bytes;
}

using Rows = std::vector<std::vector<std::string>>;

class ExtractorTest : public ::testing::Test {
 protected:
  ExtractorTest() {
    tables::set_report_console(&screen_);
    create_tables(engine_);
  }
  ~ExtractorTest() override {
    engine_.close_all();
    tables::set_report_console(nullptr);
  }

  // Loads the page's lines and makes `key` the page key.
  PageContext& page(const PageLines& lines, std::string key = "n1") {
    lines_.load_bytes(page_bytes(lines));
    lines_.go_first();
    page_.page_key = std::move(key);
    return page_;
  }

  // Appends patent records with these page keys and builds the page index,
  // as the front page does before the detail extractors run.
  void patent_records(std::initializer_list<std::string_view> keys) {
    engine_.select(kPatentSlot);
    tables::Table& table = engine_.table();
    for (std::string_view key : keys) {
      table.append_record();
      table.write_text(table.field_index("nr"), key);
    }
    table.build_index("nr", "nr");
  }

  // The named fields of every record of a slot's table in record order:
  // character fields trimmed on the right, numbers trimmed on both sides.
  // Closes the slot's index to read in record order.
  Rows rows(int slot, std::initializer_list<std::string_view> fields) {
    tables::Table& table = *engine_.table_in(slot);
    std::vector<int> indexes;
    for (std::string_view field : fields) indexes.push_back(table.field_index(field));
    table.close_indexes();
    Rows result;
    for (table.go_first(); !table.at_end(); table.skip()) {
      std::vector<std::string> row;
      for (int index : indexes) {
        std::string_view raw = table.read_raw(index);
        const bool number = table.fields()[static_cast<std::size_t>(index)].type == 'N';
        row.emplace_back(number ? text::trim(raw) : text::trim_right(raw));
      }
      result.push_back(std::move(row));
    }
    return result;
  }

  testing_support::ScratchDir dir_;                   // working directory of the tables
  console::FakeConsole screen_;                       // answers the error report
  tables::Engine engine_;                             // output tables in slots 2 to 9
  intake::LineTable lines_{intake::kMainLineWidth};  // the page
  PageContext page_{engine_, lines_, "n1"};          // what the extractors get
};

}  // namespace extract
