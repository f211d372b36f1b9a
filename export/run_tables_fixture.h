#pragma once
// Test support: a working directory holding the tables a small run would
// leave, written through the table engine, with the texts the export has to
// convert: one name in Latin-1 bytes, in UTF-8 and with a character
// reference; a memo of 5,000 bytes; dates and non-dates; blank and
// asterisk-filled numbers; a deleted record; by-products that stay out.

#include <string>

#include "tables/engine_test_support.h"
#include "testing/scratch_dir.h"

namespace export_test {

// 5,000 bytes of abstract, ending in the markup the page had.
inline std::string long_abstract() {
  std::string text;
  for (int i = 0; text.size() < 4996; ++i) text += static_cast<char>('a' + i % 26);
  return text + "</p>";
}

class RunTables : public tables_test::EngineTest {
 protected:
  void write_run_tables() {
    write_ti();
    write_inv();
    write_kordel();
    write_citing();
    write_words();
    write_by_products();
    engine.close_all();
    testing_support::write_file("vsave.mem", testing_support::from_hex(kSnapshotHex));
  }

  void write_ti() {
    tables::Table& t = make_table(
        "ti", {{"nr", "c", 10}, {"patnr", "c", 25}, {"ti", "c", 254}, {"year", "n", 4}, {"date", "c", 40},
               {"abs", "m", 0}, {"applnr", "c", 10}, {"filed", "c", 18}, {"priority", "c", 100},
               {"prior_cy", "c", 2}, {"prior_nr", "c", 30}, {"fields", "c", 254}, {"primex", "c", 50},
               {"assex", "c", 50}, {"attorn", "c", 80}, {"tc", "n", 5, 0}, {"nrinv", "n", 3, 0},
               {"nrass", "n", 3, 0}});
    t.append_record();
    t.write_text(0, "n1");
    t.write_text(1, "9512034");
    t.write_text(2, "Plate heat exchanger");
    t.write_number(3, 2016);
    t.write_text(4, "December 6, 2016");
    t.write_memo(5, long_abstract());
    t.write_text(7, "February 13, 2015");
    t.write_text(14, "Smith, \"Jones\" & Co.");
    t.write_number(15, 6);
    t.write_number(16, 3);
    t.write_number(17, 1);
    t.append_record();  // a page deleted by hand afterwards
    t.write_text(0, "n9");
    t.mark_deleted();
    t.append_record();
    t.write_text(0, "n2");
    t.write_text(1, "10221786");
    t.write_text(2, "  Ventil f\xfcr Gas");  // Latin-1, leading blanks
    t.write_text(4, "see page");
    t.write_memo(5, "&Ouml;l &amp; Gas,\r\nzweite Zeile</P>");
    t.write_text(7, "May 16, 2018");
  }

  void write_inv() {
    tables::Table& t = make_table("inv", {{"nr", "c", 10}, {"inv", "c", 160}, {"invnr", "n", 3},
                                          {"city", "c", 60}, {"state", "c", 2}, {"country", "c", 2}});
    const char* names[] = {"M\xfcller; Hans", "M\xc3\xbcller; Hans", "M&uuml;ller; Hans"};
    for (int i = 0; i < 3; ++i) {
      t.append_record();
      t.write_text(0, "n1");
      t.write_text(1, names[i]);
      t.write_number(2, i + 1);
      t.write_text(3, "G&ouml;teborg");
      t.write_text(5, "SE");
    }
  }

  void write_kordel() {
    tables::Table& t = make_table("kordel", {{"nr", "c", 10}, {"patnr", "c", 25}, {"date", "c", 30},
                                             {"name", "c", 50}, {"us", "c", 1}, {"refnr", "n", 10}});
    const char* rows[][5] = {{"n1", "3847211", "November 1974", "Fischer et al.", "Y"},
                             {"n1", "10 2008 012 345", "Sep 2009", "DE", "N"},
                             {"n2", "5794876", "August 19, 1998", "Kato", "Y"},
                             {"n2", "6012667", "", "Clancy, III et al.", "Y"}};
    int refnr = 1;
    for (const auto& row : rows) {
      t.append_record();
      for (int f = 0; f < 5; ++f) t.write_text(f, row[f]);
      t.write_number(5, refnr++);
    }
  }

  void write_citing() {
    tables::Table& t = make_table("citing", {{"patnr", "c", 15}, {"tc", "n", 3, 0}, {"citing", "c", 15}});
    const char* rows[][2] = {{"9512034", "10876112"}, {"9512034", "RE46912"}, {"10221786", ""}};
    for (const auto& row : rows) {
      t.append_record();
      t.write_text(0, row[0]);
      t.write_number(1, std::string(row[0]) == "9512034" ? 2 : 1);
      t.write_text(2, row[1]);
    }
  }

  void write_words() {
    tables::Table& t = make_table("words", {{"word", "c", 80}, {"varname", "c", 10}, {"patcount", "n", 6, 0},
                                            {"wordcount", "n", 6, 0}, {"fwordcount", "n", 10, 5}});
    t.append_record();
    t.write_text(0, "G&ouml;teborg, SE");
    t.write_number(2, 1);
    t.write_number(3, 3);
    t.write_number(4, 1.0);
    t.append_record();
    t.write_text(0, "Springfield IL, US");
    t.write_number(4, 1.0 / 3);
    screen.choose(1);             // "Default": the asterisks stay
    t.write_number(3, 1234567);   // too wide for the field
  }

  // Tables of a run that are not exported.
  void write_by_products() {
    for (const char* name : {"temp", "temp2", "data", "cited"}) {
      tables::Table& t = make_table(name, {{"patnr", "c", 15}});
      append_texts(t, {"x"});
    }
  }

  // The snapshot of the answers "N", 25, "ass".
  static constexpr const char* kSnapshotHex =
      "56 34 00 00 00 00 00 00 00 00 00 c3 00 00 00 00 04 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
      " 61 73 73 00"
      " 56 33 00 00 00 00 00 00 00 00 00 ce 00 00 00 00 0a 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
      " 00 00 00 00 00 00 39 40"
      " 56 32 00 00 00 00 00 00 00 00 00 c3 00 00 00 00 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
      " 4e 00"
      " 4e 00 00 00 00 00 00 00 00 00 00 ce 00 00 00 00 0a 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
      " 00 00 00 00 00 00 39 40"
      " 1a";
};

}  // namespace export_test
