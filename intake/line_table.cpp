#include "intake/line_table.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "tables/error_report.h"
#include "tables/text_rules.h"

namespace intake {

namespace {

constexpr char kEndOfFileMark = 0x1A;

// Reads a whole file; false with errno set when it cannot be opened or read.
bool read_whole_file(const std::string& file_name, std::string& out) {
  out.clear();
  std::FILE* file = std::fopen(file_name.c_str(), "rb");
  if (file == nullptr) return false;
  char buffer[65536];
  bool ok = true;
  for (;;) {
    std::size_t n = std::fread(buffer, 1, sizeof buffer, file);
    out.append(buffer, n);
    if (n < sizeof buffer) {
      ok = std::ferror(file) == 0;
      break;
    }
  }
  int saved = errno;
  std::fclose(file);
  errno = saved;
  return ok;
}

}  // namespace

LineTable::LineTable(std::size_t width) : width_(width) {}

void LineTable::clear() {
  bytes_.clear();
  lines_.clear();
  position_ = 1;
}

void LineTable::load(const std::string& file_name) {
  clear();
  for (;;) {
    if (read_whole_file(file_name, bytes_)) {
      split_lines();
      return;
    }
    tables::RunError error;
    error.subsystem = "SDF";
    error.subcode = 1001;
    error.description = "Open error";
    error.file_name = file_name;
    error.os_code = errno;
    error.can_retry = true;
    error.can_default = true;
    bytes_.clear();
    tables::ProcedureFrame frame("APPEND_FROM_TEXT", __LINE__);
    if (tables::report_error(error) == tables::Choice::Default) return;
  }
}

void LineTable::load_bytes(std::string_view bytes) {
  clear();
  bytes_.assign(bytes);
  split_lines();
}

// Lines end only at CR LF; a lone CR or LF belongs to the line. A 0x1A that
// is the file's last byte closes the file and is no part of a line.
void LineTable::split_lines() {
  lines_.clear();
  std::size_t end = bytes_.size();
  if (end > 0 && bytes_[end - 1] == kEndOfFileMark) --end;
  std::string_view all(bytes_.data(), end);
  std::size_t start = 0;
  while (start < end) {
    std::size_t line_end = all.find("\r\n", start);
    std::size_t length = (line_end == std::string_view::npos ? end : line_end) - start;
    lines_.push_back({start, length < width_ ? length : width_});
    if (line_end == std::string_view::npos) break;
    start = line_end + 2;
  }
  position_ = 1;
}

void LineTable::go_first() { position_ = 1; }

std::string_view LineTable::line_bytes(std::size_t line) const {
  const LineSpan& span = lines_[line - 1];
  return std::string_view(bytes_).substr(span.offset, span.length);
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
    const std::size_t hit = text::search(bytes_, marker, offset);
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

bool LineTable::holds(std::string_view marker) const { return !at_end() && line_holds(position_, marker); }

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
