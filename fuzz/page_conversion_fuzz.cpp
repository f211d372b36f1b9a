// One page's bytes through the page conversion, both ways the run converts:
// convert_page (p<N>.htm into p<N>.txt) and the conversion that hands the
// page text to the page loop. Each result is held against the conversion
// rule written plainly, and the lines of the page handed to the line table
// against the lines the table loads from the same bytes, so a wrong byte
// stops the fuzzer as a crash would.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_workplace.h"
#include "intake/line_table.h"
#include "intake/page_normalizer.h"
#include "tables/file_ops.h"

namespace {

// Every LF made CR LF, then every CR CR made one CR, from the left over the
// whole page; of the blanks that end the text, those among the bytes of the
// last, short piece of 512 are dropped.
std::string conversion_rule(std::string_view page) {
  std::string with_pairs;
  for (char c : page) {
    if (c == '\n') with_pairs += '\r';
    with_pairs += c;
  }
  std::string text;
  for (std::size_t i = 0; i < with_pairs.size(); ++i) {
    text += with_pairs[i];
    if (with_pairs[i] == '\r' && i + 1 < with_pairs.size() && with_pairs[i + 1] == '\r') ++i;
  }
  for (std::size_t drop = page.size() % 512; drop > 0 && !text.empty() && text.back() == ' '; --drop) text.pop_back();
  return text;
}

void expect(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "page conversion: %s\n", what);
  std::abort();
}

// The line-end offsets the conversion hands over list every LF of the text,
// each right after a CR.
void expect_line_feeds(const intake::ConvertedPage& page, std::string_view text) {
  if (!page.line_feeds_known) return;
  std::size_t next = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') continue;
    expect(next < page.line_feeds.size() && page.line_feeds[next] == i, "a line feed is not listed");
    expect(i > 0 && text[i - 1] == '\r', "a listed line feed has no CR before it");
    ++next;
  }
  expect(next == page.line_feeds.size(), "more line feeds listed than the text holds");
}

// The same lines, line for line, in both tables.
void expect_same_lines(intake::LineTable& handed, intake::LineTable& loaded) {
  expect(handed.line_count() == loaded.line_count(), "the page handed over has another line count");
  handed.go_first();
  loaded.go_first();
  while (!loaded.at_end()) {
    expect(handed.raw() == loaded.raw(), "a line of the page handed over differs");
    handed.move_on();
    loaded.move_on();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::Workplace& place = fuzz::workplace();
  fuzz::InsideWorkplace inside(place);
  const std::string_view page(reinterpret_cast<const char*>(data), size);
  const std::string expected = conversion_rule(page);
  fuzz::write_input_file("p1.htm", page);

  intake::convert_page("p1.htm", "p1.txt");
  expect(fuzz::read_whole_file("p1.txt") == expected, "p1.txt differs from the rule");
  tables::delete_file("p1.txt");

  {
    intake::PageConversion conversion('p', 1);
    intake::ConvertedPage converted;
    intake::PageFault fault;
    expect(conversion.convert(converted, fault), "the page was not converted");
    expect(fault.kind == intake::PageFault::Kind::None, "the conversion of a readable page failed");
    expect(converted.size <= converted.bytes.size(), "the page is larger than its buffer");
    const std::string_view text(converted.bytes.data(), converted.size);
    expect(text == expected, "the page handed over differs from the rule");
    expect_line_feeds(converted, text);
    // Both widths of the run's line tables, chosen by the input.
    const std::size_t width = size % 2 == 0 ? intake::kMainLineWidth : intake::kCitationLineWidth;
    intake::LineTable handed(width);
    handed.take_page(converted);
    intake::LineTable loaded(width);
    loaded.load_bytes(expected);
    expect_same_lines(handed, loaded);
    expect(!conversion.convert(converted, fault), "a page after the last was converted");
  }
  expect(fuzz::read_whole_file("p1.txt") == expected, "p1.txt of the handing conversion differs from the rule");
  tables::delete_file("p1.txt");
  tables::delete_file("p1.htm");
  return 0;
}
