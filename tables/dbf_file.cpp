// Table file (.dbf), all integers little-endian:
//
//   offset size  header (32 bytes)
//   0      1     version: 0x03, or 0x83 when a memo field exists
//   1      3     date of the last header write: year-1900, month, day
//   4      4     record count
//   8      2     header length = 32 + 32 * fields + 2 (where record 1 starts)
//   10     2     record length = 1 + sum of the widths
//   12     20    zero
//
//   32 + 32*i    field descriptor i (32 bytes)
//   +0     11    name, upper case, zero-filled (at most 10 characters)
//   +11    1     type 'C', 'N' or 'M'
//   +12    4     zero
//   +16    1     width (character field: width % 256)
//   +17    1     decimals (character field: width / 256; memo: 0)
//   +18    14    zero
//
//   32 + 32*n    0x0D 0x00 terminator
//   header length + (r-1) * record length: record r
//           [deletion flag ' ' or '*'][field 1][field 2]...  no separators
//   after the last record: end mark 0x1A, and the file ends there once closed.
//
// Values: C text blank-filled; N right-aligned decimal text, blanks in front,
// "*" fill when it did not fit; M the memo block number right-aligned in 10,
// ten blanks when there is no text.

#include "tables/dbf_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "tables/byte_order.h"
#include "tables/text_rules.h"

namespace tables {
namespace {

constexpr std::uint32_t kHeaderSize = 32;
constexpr std::uint32_t kDescriptorSize = 32;
constexpr std::uint32_t kMaxRecordLength = 65535;
constexpr std::uint32_t kMaxDescriptorBytes = 65502;
// Appended records are written in blocks of about this size, and a table read
// in record order is read in blocks of this size.
constexpr std::size_t kHeldBytes = 256 * 1024;
constexpr std::uint32_t kReadAheadBytes = 64 * 1024;

std::string descriptor_bytes(const FieldInfo& field) {
  std::string d(kDescriptorSize, '\0');
  std::memcpy(d.data(), field.name.data(), std::min<std::size_t>(field.name.size(), 10));
  d[11] = field.type;
  if (field.type == 'C') {
    d[16] = static_cast<char>(field.width % 256);
    d[17] = static_cast<char>(field.width / 256);
  } else {
    d[16] = static_cast<char>(field.width);
    d[17] = static_cast<char>(field.type == 'N' ? field.decimals : 0);
  }
  return d;
}

FieldInfo field_from_descriptor(const char* d) {
  FieldInfo field;
  std::size_t len = 0;
  while (len < 10 && d[len] != '\0') ++len;
  field.name.assign(d, len);
  field.type = d[11];
  int low = static_cast<unsigned char>(d[16]);
  int high = static_cast<unsigned char>(d[17]);
  if (field.type == 'C') {
    field.width = low + 256 * high;
  } else {
    field.width = low;
    field.decimals = field.type == 'M' ? 0 : high;
  }
  return field;
}

void put_header_date(char* at, const TableDate& date) {
  at[0] = static_cast<char>(std::clamp(date.year - 1900, 0, 255));
  at[1] = static_cast<char>(date.month);
  at[2] = static_cast<char>(date.day);
}

// Adds one to a string of decimal digits.
void increment_digits(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

// The magnitude times 10^decimals, rounded half away from zero, as digits.
std::string scaled_digits(double magnitude, int decimals) {
  if (magnitude == std::floor(magnitude) && magnitude < 1e15) {
    return std::to_string(static_cast<long long>(magnitude)) + std::string(decimals, '0');
  }
  // Sixteen significant digits: d.ddddddddddddddde+XX
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15e", magnitude);
  std::string significant;
  significant += buf[0];
  significant.append(buf + 2, 15);
  const char* e = std::strchr(buf, 'e');
  long exponent = e ? std::strtol(e + 1, nullptr, 10) : 0;
  long keep = exponent + decimals + 1;
  if (keep <= 0) return (keep == 0 && significant[0] >= '5') ? "1" : "0";
  if (keep >= 16) return significant + std::string(static_cast<std::size_t>(keep - 16), '0');
  std::string digits = significant.substr(0, static_cast<std::size_t>(keep));
  if (significant[static_cast<std::size_t>(keep)] >= '5') increment_digits(digits);
  return digits;
}

}  // namespace

TableDate today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (std::tm* t = std::localtime(&now)) local = *t;
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::uint32_t lay_out_fields(std::vector<FieldInfo>& fields) {
  std::uint32_t offset = 1;
  for (FieldInfo& field : fields) {
    field.offset = static_cast<int>(offset);
    offset += static_cast<std::uint32_t>(std::max(field.width, 0));
  }
  return offset;
}

bool layout_fits(const std::vector<FieldInfo>& fields) {
  std::uint64_t length = 1;
  for (const FieldInfo& field : fields) length += static_cast<std::uint64_t>(std::max(field.width, 0));
  return length <= kMaxRecordLength && fields.size() * kDescriptorSize <= kMaxDescriptorBytes;
}

std::optional<std::string> number_field_text(double value, int width, int decimals) {
  if (!std::isfinite(value)) return std::nullopt;
  decimals = std::max(decimals, 0);
  std::string digits = scaled_digits(std::fabs(value), decimals);
  std::size_t first = digits.find_first_not_of('0');
  digits = first == std::string::npos ? "0" : digits.substr(first);
  bool negative = value < 0 && digits != "0";
  std::string number = digits;
  if (decimals > 0) {
    auto d = static_cast<std::size_t>(decimals);
    if (number.size() <= d) number.insert(0, d + 1 - number.size(), '0');
    number.insert(number.size() - d, 1, '.');
  }
  if (negative) number.insert(0, 1, '-');
  if (number.size() > static_cast<std::size_t>(std::max(width, 0))) return std::nullopt;
  return std::string(static_cast<std::size_t>(width) - number.size(), ' ') + number;
}

std::string memo_field_text(std::uint32_t block) {
  std::string digits = std::to_string(block);
  return std::string(10 - std::min<std::size_t>(digits.size(), 10), ' ') + digits;
}

std::uint32_t memo_field_block(std::string_view field) {
  double n = text::read_number(field);
  if (!(n > 0) || n > 4294967295.0) return 0;
  return static_cast<std::uint32_t>(n);
}

bool DbfFile::has_memo() const {
  return std::any_of(fields_.begin(), fields_.end(), [](const FieldInfo& f) { return f.type == 'M'; });
}

IoStatus DbfFile::create(const std::string& name, const std::vector<FieldInfo>& fields) {
  close();
  fields_ = fields;
  for (FieldInfo& field : fields_) field.name = field.name.substr(0, 10);
  record_length_ = lay_out_fields(fields_);
  header_length_ = kHeaderSize + kDescriptorSize * static_cast<std::uint32_t>(fields_.size()) + 2;
  header_count_ = 0;
  file_records_ = 0;
  version_ = has_memo() ? 0x83 : 0x03;

  std::string bytes(kHeaderSize, '\0');
  bytes[0] = static_cast<char>(version_);
  put_header_date(&bytes[1], today());
  put_u32(&bytes[4], 0);
  put_u16(&bytes[8], header_length_);
  put_u16(&bytes[10], record_length_);
  for (const FieldInfo& field : fields_) bytes += descriptor_bytes(field);
  bytes += '\x0D';
  bytes += '\0';
  bytes += kEndMark;

  if (int err = file_.create(name)) return IoStatus::unopened(err);
  return file_.write_at(0, bytes.data(), bytes.size());
}

IoStatus DbfFile::open(const std::string& name) {
  close();
  fields_.clear();
  if (int err = file_.open_existing(name)) return IoStatus::unopened(err);
  char header[kHeaderSize];
  IoStatus status = file_.read_exact(0, header, kHeaderSize);
  if (!status.ok()) return status;
  version_ = static_cast<std::uint8_t>(header[0]);
  header_count_ = get_u32(&header[4]);
  file_records_ = header_count_;
  header_length_ = get_u16(&header[8]);
  record_length_ = get_u16(&header[10]);
  if (header_length_ < kHeaderSize + 1 || record_length_ < 1) return IoStatus::garbled();

  std::string area(header_length_ - kHeaderSize, '\0');
  status = file_.read_exact(kHeaderSize, area.data(), area.size());
  if (!status.ok()) return status;
  for (std::size_t at = 0; at + kDescriptorSize <= area.size() && area[at] != '\x0D'; at += kDescriptorSize) {
    fields_.push_back(field_from_descriptor(&area[at]));
  }
  if (lay_out_fields(fields_) > record_length_) return IoStatus::garbled();

  std::uint64_t needed = header_length_ + static_cast<std::uint64_t>(header_count_) * record_length_;
  if (file_.size() < needed) return IoStatus::short_transfer();
  return {};
}

void DbfFile::close() {
  flush();
  held_.clear();
  forget_read_ahead();
  next_read_ = 0;
  file_.close();
}

IoStatus DbfFile::read_records(std::uint32_t first, std::uint32_t n, char* buffer) {
  const std::uint32_t held_count = static_cast<std::uint32_t>(held_.size() / record_length_);
  if (held_count > 0 && first < held_first_ + held_count && first + n > held_first_) {
    if (first >= held_first_ && first + n <= held_first_ + held_count) {
      std::memcpy(buffer, held_.data() + static_cast<std::size_t>(first - held_first_) * record_length_,
                  static_cast<std::size_t>(n) * record_length_);
      return {};
    }
    IoStatus status = flush();
    if (!status.ok()) return status;
  }
  return read_from_file(first, n, buffer);
}

IoStatus DbfFile::read_from_file(std::uint32_t first, std::uint32_t n, char* buffer) {
  const std::size_t bytes = static_cast<std::size_t>(n) * record_length_;
  if (ahead_count_ > 0 && first >= ahead_first_ && first + n <= ahead_first_ + ahead_count_) {
    std::memcpy(buffer, ahead_.data() + static_cast<std::size_t>(first - ahead_first_) * record_length_, bytes);
    next_read_ = first + n;
    return {};
  }
  const bool sequential = first == next_read_;
  next_read_ = first + n;
  const std::uint32_t block = std::max<std::uint32_t>(1, kReadAheadBytes / record_length_);
  if (!sequential || n >= block) {
    std::size_t got = 0;
    IoStatus status = file_.read_at(record_offset(first), buffer, bytes, &got);
    std::memset(buffer + got, ' ', bytes - got);
    return status;
  }
  ahead_.resize(static_cast<std::size_t>(block) * record_length_);
  std::size_t got = 0;
  IoStatus status = file_.read_at(record_offset(first), ahead_.data(), ahead_.size(), &got);
  forget_read_ahead();
  if (status.ok()) {
    ahead_first_ = first;
    ahead_count_ = static_cast<std::uint32_t>(got / record_length_);
  }
  const std::size_t copied = std::min(got, bytes);
  std::memcpy(buffer, ahead_.data(), copied);
  std::memset(buffer + copied, ' ', bytes - copied);
  return status;
}

// Only records that the file does not hold yet are held back; a record the
// file holds is rewritten in place at once.
IoStatus DbfFile::write_records(std::uint32_t first, std::uint32_t n, const char* buffer) {
  const std::size_t bytes = static_cast<std::size_t>(n) * record_length_;
  if (ahead_count_ > 0 && first < ahead_first_ + ahead_count_ && first + n > ahead_first_) forget_read_ahead();
  const std::uint32_t held_count = static_cast<std::uint32_t>(held_.size() / record_length_);
  const bool joins_held = held_count > 0 && first >= held_first_ && first <= held_first_ + held_count;
  if (!joins_held) {
    const bool overlaps_held = held_count > 0 && first < held_first_ + held_count && first + n > held_first_;
    if (overlaps_held || first > file_records_) {
      IoStatus status = flush();
      if (!status.ok()) return status;
    }
    if (first <= file_records_) {
      IoStatus status = file_.write_at(record_offset(first), buffer, bytes);
      if (status.ok()) file_records_ = std::max(file_records_, first + n - 1);
      return status;
    }
    held_first_ = first;
  }
  const std::size_t at = static_cast<std::size_t>(first - held_first_) * record_length_;
  if (at + bytes > held_.size()) held_.resize(at + bytes);
  std::memcpy(held_.data() + at, buffer, bytes);
  return held_.size() >= kHeldBytes ? flush() : IoStatus{};
}

IoStatus DbfFile::flush() {
  if (held_.empty()) return {};
  IoStatus status = file_.write_at(record_offset(held_first_), held_.data(), held_.size());
  // After a failure the records stay held, so the next write tries them again.
  if (!status.ok()) return status;
  file_records_ = std::max(file_records_, held_first_ + static_cast<std::uint32_t>(held_.size() / record_length_) - 1);
  held_.clear();
  return status;
}

IoStatus DbfFile::write_header(std::uint32_t count) {
  IoStatus status = flush();
  if (!status.ok()) return status;
  forget_read_ahead();
  char header[kHeaderSize];
  status = file_.read_exact(0, header, kHeaderSize);
  if (!status.ok()) return status;
  header[0] = static_cast<char>(version_);
  put_header_date(&header[1], today());
  put_u32(&header[4], count);
  status = file_.write_at(0, header, kHeaderSize);
  if (!status.ok()) return status;
  header_count_ = count;
  file_records_ = count;
  std::uint64_t end = record_offset(count + 1);
  status = file_.write_at(end, &kEndMark, 1);
  if (!status.ok()) return status;
  return file_.truncate(end + 1);
}

}  // namespace tables
