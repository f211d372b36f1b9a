#include "intake/line_table.h"

#include <algorithm>
#include <cstdio>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "console/os_error.h"
#include "intake/page_normalizer.h"
#include "summary/run_record.h"
#include "tables/error_report.h"
#include "tables/file_ops.h"
#include "tables/error_table.h"
#include "tables/text_rules.h"

namespace intake {

namespace {

constexpr char kEndOfFileMark = 0x1A;

constexpr std::size_t kFirstBufferSize = 1 << 18;

// Reads a whole file into `buffer`, which keeps its size from page to page
// (growing for a larger file), and sets `size` to the bytes read; false with
// the operating system's error number set (console/os_error.h) when it
// cannot be opened or read.
bool read_whole_file(const std::string& file_name, std::string& buffer, std::size_t& size) {
  size = 0;
  // Direct: the reads go straight into the buffer.
  const tables::FileHandle file = tables::open_for_reading(file_name, tables::Buffering::Direct);
  if (file == -1) return false;
  if (buffer.size() < kFirstBufferSize) buffer.resize(kFirstBufferSize);
  for (;;) {
    if (size == buffer.size()) buffer.resize(2 * buffer.size());
    const std::size_t wanted = buffer.size() - size;
    const std::size_t n = tables::read_block(file, buffer.data() + size, wanted);
    size += n;
    if (n < wanted) break;
  }
  const int error = tables::file_error(file);
  tables::close_file(file);
  console::set_last_os_error(error);
  return error == 0;
}

// Calls `found(i)` for every i in [at, end) where bytes[i] is an LF, in
// order, many bytes at a time; returns where the whole steps ended.
template <typename Found>
std::size_t each_line_feed_sse2(const char* bytes, std::size_t at, std::size_t end, Found found) {
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  for (; at + 16 <= end; at += 16) {
    auto hits = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at)), lf)));
    for (; hits != 0; hits &= hits - 1) found(at + static_cast<std::size_t>(__builtin_ctz(hits)));
  }
#endif
  return at;
}

#if defined(__x86_64__) && defined(__GNUC__)
#define PATDBF_HAVE_AVX2_SPLIT 1
template <typename Found>
__attribute__((target("avx2"))) std::size_t each_line_feed_avx2(const char* bytes, std::size_t at, std::size_t end,
                                                                 Found found) {
  const __m256i lf = _mm256_set1_epi8('\n');
  for (; at + 32 <= end; at += 32) {
    auto hits = static_cast<unsigned>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + at)), lf)));
    for (; hits != 0; hits &= hits - 1) found(at + static_cast<std::size_t>(__builtin_ctz(hits)));
  }
  return at;
}

bool have_avx2() {
  static const bool have = __builtin_cpu_supports("avx2");
  return have;
}
#endif

}  // namespace

LineTable::LineTable(std::size_t width) : width_(width) {}

void LineTable::clear() {
  ++page_;
  size_ = 0;
  lines_.clear();
  position_ = 1;
}

void LineTable::load(const std::string& file_name) {
  clear();
  for (;;) {
    if (read_whole_file(file_name, bytes_, size_)) {
      split_lines();
      return;
    }
    const tables::RunError error = tables::situation_error(tables::ErrorSituation::OpenTextImport, file_name, console::last_os_error());
    size_ = 0;
    tables::ProcedureFrame frame("APPEND_FROM_TEXT", __LINE__);
    if (tables::report_error(error) == tables::Choice::Default) {
      summary::run_record().page_not_readable(file_name);
      return;
    }
  }
}

void LineTable::load_bytes(std::string_view bytes) {
  clear();
  bytes_.assign(bytes);
  size_ = bytes_.size();
  split_lines();
}

void LineTable::take_page(ConvertedPage& page) {
  clear();
  bytes_.swap(page.bytes);
  size_ = std::min(page.size, bytes_.size());
  if (page.line_feeds_known) {
    lines_between(page.line_feeds);
  } else {
    split_lines();
  }
}

// The same lines split_lines() finds when every LF comes right after a CR.
void LineTable::lines_between(const std::vector<std::size_t>& line_feeds) {
  lines_.clear();
  std::size_t end = size_;
  if (end > 0 && bytes_[end - 1] == kEndOfFileMark) --end;
  std::size_t start = 0;
  for (const std::size_t lf : line_feeds) {
    const std::size_t length = lf - 1 - start;
    lines_.push_back({start, length < width_ ? length : width_});
    start = lf + 1;
  }
  if (start < end) {
    const std::size_t length = end - start;
    lines_.push_back({start, length < width_ ? length : width_});
  }
  position_ = 1;
}

// Lines end only at CR LF; a lone CR or LF belongs to the line. A 0x1A that
// is the file's last byte closes the file and is no part of a line. Every LF
// after a CR ends a line: the byte before a line's first byte is the LF that
// ended the line before, so no CR LF reaches back into an earlier line.
void LineTable::split_lines() {
  lines_.clear();
  std::size_t end = size_;
  if (end > 0 && bytes_[end - 1] == kEndOfFileMark) --end;
  const char* const bytes = bytes_.data();
  std::size_t start = 0;
  auto line_end_at = [&](std::size_t lf) {
    if (lf == 0 || bytes[lf - 1] != '\r') return;
    const std::size_t length = lf - 1 - start;
    lines_.push_back({start, length < width_ ? length : width_});
    start = lf + 1;
  };
  std::size_t at = 0;
#if defined(PATDBF_HAVE_AVX2_SPLIT)
  if (have_avx2()) at = each_line_feed_avx2(bytes, at, end, line_end_at);
#endif
  at = each_line_feed_sse2(bytes, at, end, line_end_at);
  for (; at < end; ++at) {
    if (bytes[at] == '\n') line_end_at(at);
  }
  if (start < end) {
    const std::size_t length = end - start;
    lines_.push_back({start, length < width_ ? length : width_});
  }
  position_ = 1;
}

void LineTable::go_first() { position_ = 1; }

std::string_view LineTable::line_bytes(std::size_t line) const {
  const LineSpan& span = lines_[line - 1];
  return std::string_view(bytes_.data() + span.offset, span.length);
}

bool LineTable::line_holds(std::size_t line, std::string_view marker) const {
  std::string_view bytes = line_bytes(line);
  if (text::contains(bytes, marker)) return true;
  // Only a marker ending in a blank can reach into the padding.
  if (marker.empty() || marker.back() != ' ' || bytes.size() >= width_) return false;
  std::string padded(bytes);
  padded.resize(width_, ' ');
  return text::contains(padded, marker);
}

// A marker that ends in a blank can match into the padding of a line, so it is
// tested line by line. Any other marker is searched for in the page's bytes;
// a match counts only when it lies within the kept part of one line (not in
// a cut-off rest, across a line end or in a final 0x1A).
std::size_t LineTable::first_line_holding(std::string_view marker, std::size_t from_line) const {
  const std::size_t past_end = lines_.size() + 1;
  if (from_line >= past_end || marker.empty()) return past_end;
  if (marker.back() == ' ') {
    std::size_t line = from_line;
    while (line < past_end && !line_holds(line, marker)) ++line;
    return line;
  }
  std::size_t offset = lines_[from_line - 1].offset;
  for (;;) {
    const std::size_t hit = text::search(std::string_view(bytes_.data(), size_), marker, offset);
    if (hit == std::string_view::npos) return past_end;
    const std::size_t line = line_at(hit);
    const LineSpan& span = lines_[line - 1];
    if (hit + marker.size() <= span.offset + span.length) return line;
    // Every later match in this line ends beyond its kept part as well.
    if (line + 1 >= past_end) return past_end;
    offset = lines_[line].offset;
  }
}

// The line whose bytes begin at or before `offset`.
std::size_t LineTable::line_at(std::size_t offset) const {
  auto after = std::upper_bound(lines_.begin(), lines_.end(), offset,
                                [](std::size_t at, const LineSpan& span) { return at < span.offset; });
  return static_cast<std::size_t>(after - lines_.begin());
}

bool LineTable::find(std::string_view marker) {
  last_marker_.assign(marker);
  position_ = first_line_holding(marker, 1);
  return !at_end();
}

bool LineTable::find_next() {
  if (at_end()) return false;
  position_ = first_line_holding(last_marker_, position_ + 1);
  return !at_end();
}

void LineTable::move_on(std::size_t n) {
  std::size_t past_end = lines_.size() + 1;
  position_ = n >= past_end - position_ ? past_end : position_ + n;
}

void LineTable::move_back(std::size_t n) { position_ = n >= position_ ? 1 : position_ - n; }

std::string_view LineTable::raw() const { return at_end() ? std::string_view{} : line_bytes(position_); }

std::string LineTable::text() const {
  std::string padded(raw());
  padded.resize(width_, ' ');
  return padded;
}

std::string_view LineTable::trimmed() const { return text::trim(raw()); }

// A walk tests one marker over and over, so the entry used last comes first.
LineTable::NextMatch& LineTable::next_match(std::string_view marker) const {
  NextMatch& last = next_matches_[last_match_];
  if (std::string_view(last.marker) == marker) return last;
  std::size_t reused = 0;
  for (std::size_t i = 0; i < next_matches_.size(); ++i) {
    NextMatch& entry = next_matches_[i];
    if (std::string_view(entry.marker) == marker) {
      entry.last_use = ++match_uses_;
      last_match_ = i;
      return entry;
    }
    if (entry.last_use < next_matches_[reused].last_use) reused = i;
  }
  NextMatch& entry = next_matches_[reused];
  entry.marker.assign(marker);
  entry.page = 0;
  entry.last_use = ++match_uses_;
  last_match_ = reused;
  return entry;
}

// The first test of a marker on a page looks at the line only; from the
// second on, a walk is under way, and the page is searched from the line on
// through a window that doubles while nothing is found, so that a short walk
// does not search the whole page. No match starts in [from, until) other than
// `at`, so the line holds the marker only when `at` begins a match within its
// kept part (any later start in the line would end beyond that part too), or,
// without `at`, when the line reaches past `until` and a new search finds one.
bool LineTable::holds(std::string_view marker) const {
  constexpr std::size_t kFirstWindow = 4096;
  if (at_end()) return false;
  if (marker.empty() || marker.back() == ' ') return line_holds(position_, marker);
  const LineSpan& span = lines_[position_ - 1];
  const std::size_t line_end = span.offset + span.length;
  constexpr std::size_t npos = std::string_view::npos;
  NextMatch& next = next_match(marker);
  if (next.page != page_) {
    next.page = page_;
    next.from = npos;
    next.window = kFirstWindow;
    return line_holds(position_, marker);
  }
  const bool known = next.from <= span.offset &&
                     (next.at != npos ? next.at >= span.offset : line_end < next.until + marker.size());
  if (!known) {
    if (next.at == npos && next.from <= span.offset) next.window *= 2;
    if (next.at != npos) next.window = kFirstWindow;
    next.from = span.offset;
    next.until = std::min(size_, span.offset + std::max(next.window, span.length));
    const std::size_t searched = std::min(size_, next.until + marker.size() - 1);
    next.at = text::search(std::string_view(bytes_.data(), searched), marker, span.offset);
  }
  return next.at != npos && next.at + marker.size() <= line_end;
}

void LineTable::join_up_to(std::string& value, std::string_view marker) {
  move_on(1);
  while (!at_end() && !holds(marker)) {
    value += ' ';
    value += trimmed();
    move_on(1);
  }
}

void LineTable::join_through(std::string& value, std::string_view marker) {
  while (!holds(marker) && !at_end()) {
    move_on(1);
    value += ' ';
    value += trimmed();
  }
}

}  // namespace intake
