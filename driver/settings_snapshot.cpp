// The snapshot file: no header, one record per saved variable, one end byte.
// Integers are little-endian.
//
//   record head, 32 bytes:
//     0  11  name, upper case, at most 10 characters, zero-filled
//    11   1  kind: C3 text, CE number, C4 date, CC logical, D4 date-and-time
//    12   4  zero
//    16   2  text: length + 1 as u16 (FFFF from 65535 bytes on)
//            number: [16] display width, [17] decimals
//            date, logical, date-and-time: [16] 1, [17] 0
//    18  14  zero
//   value, right after the head:
//     text           the bytes and one zero byte (65534 bytes at most, then 00)
//     number         IEEE 754 double, 8 bytes
//     date           Julian day number as a double, 8 bytes
//     logical        1 byte: 01 true, 00 false
//     date-and-time  packed double, 8 bytes
//   after the last record: 1A
//
// The defaults ("Y", 1, "inv") give 151 bytes: V4 (36), V3 (40), V2 (34), N (40), 1A.

#include "driver/settings_snapshot.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "console/os_error.h"
#include "console/wildcard.h"
#include "summary/run_record.h"
#include "tables/error_report.h"
#include "tables/error_table.h"
#include "tables/file_ops.h"
#include "tables/text_rules.h"

namespace driver {
namespace {

constexpr std::size_t kHeadSize = 32;
constexpr std::size_t kMaxNameLength = 10;
constexpr std::size_t kKindOffset = 11;
constexpr std::size_t kSizeOffset = 16;
constexpr std::size_t kLongText = 65535;  // from this length on the text is cut
constexpr char kEndByte = 0x1A;

constexpr unsigned char kText = 0xC3;
constexpr unsigned char kNumber = 0xCE;
constexpr unsigned char kDate = 0xC4;
constexpr unsigned char kLogical = 0xCC;
constexpr unsigned char kDateTime = 0xD4;

std::string stored_name(std::string_view name) { return text::upper(text::left(name, kMaxNameLength)); }

std::string record_head(const std::string& name, unsigned char kind, unsigned char size_low,
                        unsigned char size_high) {
  std::string head(kHeadSize, '\0');
  std::copy(name.begin(), name.end(), head.begin());
  head[kKindOffset] = static_cast<char>(kind);
  head[kSizeOffset] = static_cast<char>(size_low);
  head[kSizeOffset + 1] = static_cast<char>(size_high);
  return head;
}

void append_double(std::string& out, double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

// Appends the record of one variable; a list gives no record.
void append_record(std::string& out, const std::string& name, const VariableValue& value) {
  if (const auto* t = std::get_if<TextValue>(&value)) {
    const std::size_t length = std::min(t->bytes.size(), kLongText - 1);
    const std::size_t stored = length + 1;
    out += record_head(name, kText, static_cast<unsigned char>(stored & 0xFF),
                       static_cast<unsigned char>((stored >> 8) & 0xFF));
    out.append(t->bytes, 0, length);
    out.push_back('\0');
  } else if (const auto* n = std::get_if<NumberValue>(&value)) {
    const int width = n->decimals > 0 ? n->width + n->decimals + 1 : n->width;
    out += record_head(name, kNumber, static_cast<unsigned char>(width), static_cast<unsigned char>(n->decimals));
    append_double(out, n->value);
  } else if (const auto* d = std::get_if<DateValue>(&value)) {
    out += record_head(name, kDate, 1, 0);
    append_double(out, d->julian_day);
  } else if (const auto* l = std::get_if<LogicalValue>(&value)) {
    out += record_head(name, kLogical, 1, 0);
    out.push_back(l->value ? '\1' : '\0');
  } else if (const auto* dt = std::get_if<DateTimeValue>(&value)) {
    out += record_head(name, kDateTime, 1, 0);
    append_double(out, dt->packed);
  }
}

bool is_saved_kind(const VariableValue& value) { return !std::holds_alternative<ListValue>(value); }

// "temp" becomes "temp.mem"; a dot in a directory name does not count.
std::string with_mem_extension(const std::string& file_name) {
  const std::size_t base = file_name.find_last_of("/\\");
  const std::size_t dot = file_name.find('.', base == std::string::npos ? 0 : base + 1);
  return dot == std::string::npos ? file_name + ".mem" : file_name;
}

}  // namespace

bool name_matches(std::string_view name, std::string_view pattern) {
  return console::wildcard_match(text::upper(pattern), text::upper(name));
}

std::string snapshot_bytes(const std::vector<Variable>& variables, std::string_view pattern, bool include) {
  struct Saved {
    std::string name;
    const VariableValue* value;
  };
  std::vector<Saved> saved;
  for (const Variable& v : variables) {
    if (!is_saved_kind(v.value) || name_matches(v.name, pattern) != include) continue;
    saved.push_back(Saved{stored_name(v.name), &v.value});
  }
  // below() puts a name before every longer name it begins with (V before
  // V10), a strict order; above() would count the two as equal.
  std::stable_sort(saved.begin(), saved.end(),
                   [](const Saved& a, const Saved& b) { return text::below(b.name, a.name); });
  std::string out;
  for (const Saved& s : saved) append_record(out, s.name, *s.value);
  out.push_back(kEndByte);
  return out;
}

void save_variables(const std::string& file_name, const std::vector<Variable>& variables, std::string_view pattern,
                    bool include) {
  const std::string name = with_mem_extension(file_name);
  const std::string bytes = snapshot_bytes(variables, pattern, include);
  for (;;) {
    console::set_last_os_error(0);
    tables::RunError error;
    const tables::FileHandle file = tables::create_file(name);
    if (file != -1) {
      tables::write_block(file, bytes);
      const int write_error = tables::close_file(file);
      if (write_error == 0) return;
      error = tables::situation_error(tables::ErrorSituation::WriteTextFile, name, write_error);
    } else {
      error = tables::situation_error(tables::ErrorSituation::CreateSnapshot, name, console::last_os_error());
    }
    if (tables::report_error(error) == tables::Choice::Default) {
      summary::run_record().file_not_written(name);
      return;
    }
  }
}

std::vector<Variable> dialogue_variables(const StartupAnswers& answers) {
  return {
      {"V2", TextValue{answers.download_answer}},
      {"V3", NumberValue{static_cast<double>(answers.start_number), 10, 0}},
      {"V4", TextValue{answers.map_choice}},
      {"N", NumberValue{static_cast<double>(answers.page_counter), 10, 0}},
      {"GETLIST", ListValue{}},
  };
}

void take_settings_snapshot(const StartupAnswers& answers) {
  tables::delete_file("vsave.mem");
  tables::delete_file("temp.mem");
  save_variables("temp.mem", dialogue_variables(answers), "*", true);
  tables::copy_file("temp.mem", "vsave.mem");
}

}  // namespace driver
