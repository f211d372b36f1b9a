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
#include <charconv>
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
// Records are kept in memory in blocks of about this size, at most
// kKeptBlocks of them for a table.
constexpr std::uint32_t kBlockBytes = 64 * 1024;
constexpr std::size_t kKeptBlocks = 32;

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
  // Whole numbers without decimals, most of what the program stores: their
  // digits as they are.
  if (decimals == 0 && value == std::floor(value) && std::fabs(value) < 1e15) {
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(value));
    const auto length = static_cast<std::size_t>(written.ptr - digits);
    if (length > static_cast<std::size_t>(std::max(width, 0))) return std::nullopt;
    std::string field(static_cast<std::size_t>(width) - length, ' ');
    field.append(digits, length);
    return field;
  }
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
  records_per_block_ = std::max<std::uint32_t>(1, kBlockBytes / record_length_);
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
  return read_layout();
}

IoStatus DbfFile::open_read_only(const std::string& name) {
  close();
  fields_.clear();
  if (int err = file_.open_read_only(name)) return IoStatus::unopened(err);
  return read_layout();
}

IoStatus DbfFile::read_layout() {
  char header[kHeaderSize];
  IoStatus status = file_.read_exact(0, header, kHeaderSize);
  if (!status.ok()) return status;
  version_ = static_cast<std::uint8_t>(header[0]);
  header_count_ = get_u32(&header[4]);
  file_records_ = header_count_;
  header_length_ = get_u16(&header[8]);
  record_length_ = get_u16(&header[10]);
  if (header_length_ < kHeaderSize + 1 || record_length_ < 1) return IoStatus::garbled();
  records_per_block_ = std::max<std::uint32_t>(1, kBlockBytes / record_length_);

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
  forget_blocks();
  file_.close();
}

DbfFile::Block* DbfFile::block(std::uint32_t index, IoStatus* status) {
  auto kept = blocks_.find(index);
  if (kept != blocks_.end()) {
    kept->second.last_use = ++uses_;
    return &kept->second;
  }
  *status = make_room();
  if (!status->ok()) return nullptr;
  Block b;
  b.bytes.assign(static_cast<std::size_t>(records_per_block_) * record_length_, ' ');
  const std::uint32_t first = block_first(index);
  // A block past the records of the file holds only what is written into it.
  if (first <= file_records_) {
    std::size_t got = 0;
    *status = file_.read_at(record_offset(first), b.bytes.data(), b.bytes.size(), &got);
    if (!status->ok()) return nullptr;
  }
  b.last_use = ++uses_;
  return &blocks_.emplace(index, std::move(b)).first->second;
}

IoStatus DbfFile::write_changed(std::uint32_t index, Block& b) {
  if (b.changed_lo == b.changed_hi) return {};
  const std::uint32_t first = block_first(index) + b.changed_lo;
  IoStatus status = file_.write_at(record_offset(first),
                                   b.bytes.data() + static_cast<std::size_t>(b.changed_lo) * record_length_,
                                   static_cast<std::size_t>(b.changed_hi - b.changed_lo) * record_length_);
  // After a failure the records stay changed, so a later write tries again.
  if (!status.ok()) return status;
  file_records_ = std::max(file_records_, first + (b.changed_hi - b.changed_lo) - 1);
  b.changed_lo = b.changed_hi = 0;
  return status;
}

// The least recently used block leaves when all places are taken.
IoStatus DbfFile::make_room() {
  if (blocks_.size() < kKeptBlocks) return {};
  auto leaving = blocks_.begin();
  for (auto it = blocks_.begin(); it != blocks_.end(); ++it) {
    if (it->second.last_use < leaving->second.last_use) leaving = it;
  }
  IoStatus status = write_changed(leaving->first, leaving->second);
  if (status.ok()) blocks_.erase(leaving);
  return status;
}

IoStatus DbfFile::read_records(std::uint32_t first, std::uint32_t n, char* buffer) {
  IoStatus status;
  while (n > 0) {
    const std::uint32_t index = (first - 1) / records_per_block_;
    const std::uint32_t in_block = (first - 1) % records_per_block_;
    const std::uint32_t count = std::min(n, records_per_block_ - in_block);
    const std::size_t bytes = static_cast<std::size_t>(count) * record_length_;
    if (in_block == 0 && count == records_per_block_ && blocks_.find(index) == blocks_.end()) {
      // A whole block not kept is read straight into the buffer.
      std::size_t got = 0;
      status = file_.read_at(record_offset(first), buffer, bytes, &got);
      std::memset(buffer + got, ' ', bytes - got);
      if (!status.ok()) return status;
    } else {
      Block* b = block(index, &status);
      if (b == nullptr) {
        std::memset(buffer, ' ', static_cast<std::size_t>(n) * record_length_);
        return status;
      }
      std::memcpy(buffer, b->bytes.data() + static_cast<std::size_t>(in_block) * record_length_, bytes);
    }
    buffer += bytes;
    first += count;
    n -= count;
  }
  return status;
}

IoStatus DbfFile::write_records(std::uint32_t first, std::uint32_t n, const char* buffer) {
  IoStatus status;
  while (n > 0) {
    const std::uint32_t index = (first - 1) / records_per_block_;
    const std::uint32_t in_block = (first - 1) % records_per_block_;
    const std::uint32_t count = std::min(n, records_per_block_ - in_block);
    const std::size_t bytes = static_cast<std::size_t>(count) * record_length_;
    Block* b = block(index, &status);
    if (b == nullptr) return status;
    std::memcpy(b->bytes.data() + static_cast<std::size_t>(in_block) * record_length_, buffer, bytes);
    if (b->changed_lo == b->changed_hi) {
      b->changed_lo = in_block;
      b->changed_hi = in_block + count;
    } else {
      b->changed_lo = std::min(b->changed_lo, in_block);
      b->changed_hi = std::max(b->changed_hi, in_block + count);
    }
    buffer += bytes;
    first += count;
    n -= count;
  }
  return status;
}

// In file order, so that appended records extend the file block by block.
IoStatus DbfFile::flush() {
  std::vector<std::uint32_t> changed;
  for (const auto& [index, b] : blocks_) {
    if (b.changed_lo != b.changed_hi) changed.push_back(index);
  }
  std::sort(changed.begin(), changed.end());
  for (std::uint32_t index : changed) {
    IoStatus status = write_changed(index, blocks_.at(index));
    if (!status.ok()) return status;
  }
  return {};
}

IoStatus DbfFile::write_header(std::uint32_t count) {
  IoStatus status = flush();
  if (!status.ok()) return status;
  // The cut may take records the kept blocks still hold.
  forget_blocks();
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
