#pragma once
// The line table: the page being parsed, one line per record, searched line
// by line by the extractors. The lines are held in memory (unpadded); a line
// reads blank-filled to the table's field width. Positions run from 1 to L;
// L + 1 is past the last line.
//
// The table file data.dbf in slot 1 only stands for the line table on disk
// (created empty before a page loop, deleted after it); it never receives the
// lines, which would cost a full-width record per line.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace intake {

struct ConvertedPage;

// Field width of the line in the main page loop (structure row 10, 60).
inline constexpr std::size_t kMainLineWidth = 15370;
// Field width of the line in the citation phase (structure row 999).
inline constexpr std::size_t kCitationLineWidth = 999;

class LineTable {
 public:
  // `width` is the field width: 15370 in the main loop, 999 in the citation phase.
  explicit LineTable(std::size_t width);
  LineTable(const LineTable&) = delete;
  LineTable& operator=(const LineTable&) = delete;

  std::size_t width() const { return width_; }

  // Removes every line; the position is past the last line.
  void clear();
  // Empties the table and loads a page text file: lines end only at CR LF, a
  // line is cut to the width, a final 0x1A is no line. A file that cannot be
  // opened or read raises the text import's "Open error" (SDF/1001) with
  // Quit, Retry and Default; Default leaves the table empty.
  void load(const std::string& file_name);
  // Loads lines from bytes by the same rules (for tests and the loader).
  void load_bytes(std::string_view bytes);
  // Loads the lines of a page text file just written (so it need not be read
  // back), by the same rules, taking its buffer over: `page.bytes` receives
  // the table's former buffer, to be reused.
  void take_page(ConvertedPage& page);

  std::size_t line_count() const { return lines_.size(); }
  std::size_t position() const { return position_; }
  bool at_end() const { return position_ > lines_.size(); }

  // Position 1 (past the last line when there are none).
  void go_first();
  // Searches from line 1 for the first line holding `marker`; the position
  // becomes that line, or past the last line. Returns whether it was found.
  bool find(std::string_view marker);
  // Repeats the last find from the line after the current one.
  bool find_next();
  // Position + n; beyond L is past the last line.
  void move_on(std::size_t n = 1);
  // Position - n; 0 or less gives line 1.
  void move_back(std::size_t n = 1);

  // The current line without its padding (cut to the width); "" past the end.
  // Valid until the next clear or load.
  std::string_view raw() const;
  // The current line blank-filled to the width.
  std::string text() const;
  // The current line trimmed on the right, then on the left. Valid until the
  // next clear or load.
  std::string_view trimmed() const;
  // Whether the current line's text holds `marker`; never past the last line.
  bool holds(std::string_view marker) const;

  // Join up to m: move on; while not past the end and the line lacks m,
  // append " " + trimmed text to `value` and move on.
  void join_up_to(std::string& value, std::string_view marker);
  // Join through m: while the line lacks m and not past the end, move on and
  // append " " + trimmed text (past the end: just " ").
  void join_through(std::string& value, std::string_view marker);

 private:
  struct LineSpan {
    std::size_t offset;  // first byte in bytes_
    std::size_t length;  // bytes kept, at most the width
  };

  void split_lines();
  // The lines between CR LF pairs whose LFs are at `line_feeds`.
  void lines_between(const std::vector<std::size_t>& line_feeds);
  // The first line from `from_line` on that holds `marker`, or L + 1.
  std::size_t first_line_holding(std::string_view marker, std::size_t from_line) const;
  // The line whose bytes begin at or before `offset` (lines 1..L; L >= 1).
  std::size_t line_at(std::size_t offset) const;
  bool line_holds(std::size_t line, std::string_view marker) const;
  std::string_view line_bytes(std::size_t line) const;

  std::size_t width_;              // field width of the line
  // Where a marker next occurs in the page, from the line it was last looked
  // for on: a walk over the lines that tests each one for the same marker
  // searches the page once instead of every line.
  struct NextMatch {
    std::string marker;           // "" for a free entry
    std::uint64_t page = 0;       // the load it belongs to
    std::size_t from = 0;         // offset the search began at
    std::size_t until = 0;        // offset the search stopped at: no match starts in [from, until) but `at`
    std::size_t at = 0;           // first match in [from, until), or npos
    std::size_t window = 0;       // bytes the next search looks through
    std::uint64_t last_use = 0;   // for choosing the entry to reuse
  };
  NextMatch& next_match(std::string_view marker) const;

  std::string bytes_;              // the page file's bytes, in its first size_ bytes
  std::size_t size_ = 0;           // bytes of the page
  std::vector<LineSpan> lines_;    // lines 1..L, as pieces of bytes_
  std::size_t position_ = 1;       // 1..L, or L + 1
  std::string last_marker_;        // marker of the last find
  std::uint64_t page_ = 1;         // counts the loads and clears
  mutable std::array<NextMatch, 4> next_matches_;  // markers tested by holds()
  mutable std::uint64_t match_uses_ = 0;           // uses of next_matches_
  mutable std::size_t last_match_ = 0;             // the entry used last
};

}  // namespace intake
