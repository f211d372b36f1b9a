#pragma once
// The table file (.dbf, dBASE III layout): header, field descriptors, records
// and end mark, and the encodings of the field values. The picture of the
// bytes is at the top of dbf_file.cpp.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tables/raw_file.h"
#include "tables/table_engine.h"

namespace tables {

inline constexpr char kLiveFlag = ' ';
inline constexpr char kDeletedFlag = '*';
inline constexpr char kEndMark = 0x1A;

// The local date of the day, as the header stores it.
struct TableDate {
  int year = 1900;  // full year
  int month = 1;
  int day = 1;
};
TableDate today();

// Sets each field's offset (1 + the widths before it) and returns the record
// length; the layout itself is not checked.
std::uint32_t lay_out_fields(std::vector<FieldInfo>& fields);
// True when a table of these fields can be written: record length at most
// 65535 and descriptors at most 65502 bytes.
bool layout_fits(const std::vector<FieldInfo>& fields);

// The stored text of a number in a numeric field of `width` and `decimals`,
// rounded half away from zero on its decimal digits (at most 16 significant
// digits are used); nullopt when it does not fit the width.
std::optional<std::string> number_field_text(double value, int width, int decimals);
// Ten characters of block number, right-aligned ("         1").
std::string memo_field_text(std::uint32_t block);
// The block number a memo field holds; 0 for a field of blanks.
std::uint32_t memo_field_block(std::string_view field);

class DbfFile {
 public:
  DbfFile() = default;
  DbfFile(const DbfFile&) = delete;
  DbfFile& operator=(const DbfFile&) = delete;

  // Writes a table of `fields` (names cut to 10, offsets laid out) with no
  // records, replacing any file of that name, and leaves it open. Unopened:
  // the file cannot be created; Failed: a write failed.
  IoStatus create(const std::string& name, const std::vector<FieldInfo>& fields);
  // Opens and reads the header and descriptors. Unopened: the file cannot be
  // opened; Failed: a read failed; Short: the file ends before the header,
  // descriptors or records the header announces; Garbled: the header makes
  // no sense.
  IoStatus open(const std::string& name);
  // The same, for reading only: the file is opened without write access, so
  // a table of a directory the user may only read can be read, and nothing
  // can change it. REQUIRES: no record is written while it is open.
  IoStatus open_read_only(const std::string& name);
  // Writes the changed records and closes the file; a failure to write them
  // is lost here, so callers that report it call flush() first.
  void close();
  bool is_open() const { return file_.is_open(); }

  const std::vector<FieldInfo>& fields() const { return fields_; }
  bool has_memo() const;
  std::uint32_t header_record_count() const { return header_count_; }
  std::uint32_t header_length() const { return header_length_; }
  std::uint32_t record_length() const { return record_length_; }

  // Reads `n` whole records from record `first` on into `buffer`; bytes the
  // file does not hold read as blanks. Records written before are read as
  // written, whether or not they have reached the file.
  IoStatus read_records(std::uint32_t first, std::uint32_t n, char* buffer);
  // Writes `n` whole records from record `first` on. Records are kept in
  // blocks of about 64 KB (at most 32 blocks, the least recently used one
  // leaving first) and written when their block leaves, by flush(),
  // write_header() and close(); a failure shows in the call that writes.
  IoStatus write_records(std::uint32_t first, std::uint32_t n, const char* buffer);
  // Writes every changed record that is kept.
  IoStatus flush();
  // flush(), then rewrites the 32 header bytes with today's date and `count`,
  // writes the end mark after record `count` and cuts the file right after it.
  IoStatus write_header(std::uint32_t count);

 private:
  // Records first .. first + records_per_block_ - 1, as the file holds them
  // or as written since.
  struct Block {
    std::string bytes;             // records_per_block_ whole records
    std::uint32_t changed_lo = 0;  // changed records [changed_lo, changed_hi) of the block
    std::uint32_t changed_hi = 0;
    std::uint64_t last_use = 0;    // for choosing the block that leaves
  };

  std::uint64_t record_offset(std::uint32_t r) const {
    return header_length_ + static_cast<std::uint64_t>(r - 1) * record_length_;
  }
  std::uint32_t block_first(std::uint32_t index) const { return index * records_per_block_ + 1; }
  // The block of that index, read from the file when it is not kept; nullptr
  // (with `status` set) when the read or the write of a leaving block fails.
  Block* block(std::uint32_t index, IoStatus* status);
  IoStatus write_changed(std::uint32_t index, Block& b);
  IoStatus make_room();
  IoStatus read_layout();
  void forget_blocks() { blocks_.clear(); }

  RawFile file_;                       // the open table file
  std::uint32_t file_records_ = 0;     // records the file holds (its header may say fewer)
  std::uint32_t records_per_block_ = 1;
  std::unordered_map<std::uint32_t, Block> blocks_;  // kept blocks by index
  std::uint64_t uses_ = 0;             // block uses so far
  std::vector<FieldInfo> fields_;      // descriptors, offsets laid out
  std::uint8_t version_ = 0x03;        // byte 0 as read or written
  std::uint32_t header_count_ = 0;     // record count as the header states it
  std::uint32_t header_length_ = 0;    // where record 1 starts
  std::uint32_t record_length_ = 1;    // deletion flag + fields
};

}  // namespace tables
