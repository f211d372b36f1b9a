#pragma once
// Test support for the table engine tests: a scratch directory, a fake
// console that answers the error report, an engine, and a quick way to make
// a table from field rows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/fake_console.h"
#include "tables/error_report.h"
#include "tables/table_engine.h"
#include "testing/scratch_dir.h"

namespace tables_test {

// One row of the structure table.
struct Row {
  std::string name;
  std::string type;
  int len = 0;
  int dec = 0;
};

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() { tables::set_report_console(&screen); }
  ~EngineTest() override {
    engine.close_all();
    tables::set_report_console(nullptr);
  }

  // Creates `name` from structure rows in the current slot and returns it.
  tables::Table& make_table(const std::string& name, const std::vector<Row>& rows) {
    create_from_rows(name, rows);
    return engine.table();
  }

  // Creates `name` from structure rows through the structure table "stru".
  void create_from_rows(const std::string& name, const std::vector<Row>& rows) {
    engine.create_structure_table("stru");
    tables::Table& s = engine.table();
    for (const Row& row : rows) {
      s.append_record();
      s.write_text(0, row.name);
      s.write_text(1, row.type);
      s.write_number(2, row.len);
      s.write_number(3, row.dec);
    }
    engine.create_table_from_rows(name, "stru");
  }

  // Appends one record per text into character field 0.
  static void append_texts(tables::Table& t, const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
      t.append_record();
      t.write_text(0, text);
    }
  }

  // Record numbers from the first record in the current order to the end.
  static std::vector<std::uint32_t> order_of(tables::Table& t) {
    std::vector<std::uint32_t> order;
    for (t.go_first(); !t.at_end(); t.skip()) order.push_back(t.record_number());
    return order;
  }

  testing_support::ScratchDir dir;
  console::FakeConsole screen;
  tables::Engine engine;
};

}  // namespace tables_test
