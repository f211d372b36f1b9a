#pragma once
// The memo file (.dbt) of a table with memo fields: texts stored in 512-byte
// blocks. The picture of the bytes is at the top of memo_file.cpp.

#include <cstdint>
#include <string>
#include <string_view>

#include "tables/raw_file.h"

namespace tables {

class MemoFile {
 public:
  static constexpr std::uint32_t kBlockSize = 512;

  MemoFile() = default;
  MemoFile(const MemoFile&) = delete;
  MemoFile& operator=(const MemoFile&) = delete;

  // Writes a memo file holding only its header block (next free block 1),
  // replacing any file of that name, and leaves it open.
  IoStatus create(const std::string& name);
  // Opens an existing memo file and reads its next free block. Short: the
  // file ends inside the header block.
  IoStatus open(const std::string& name);
  // The same, for reading only. REQUIRES: no text is written while it is open.
  IoStatus open_read_only(const std::string& name);
  // Writes what is held and closes the file; a failure to write it is lost
  // here, so callers that report it call flush() first.
  void close();
  bool is_open() const { return file_.is_open(); }

  // Stores a non-empty text at the next free block, followed by 0x1A 0x1A,
  // and sets the next free block of the header; `*block` receives the block
  // number of the text. Texts that go past the end of the file are held and
  // written in large blocks, together with the header, by a write elsewhere,
  // a read, flush() or close(); a failure shows in the call that writes.
  IoStatus write_text(std::string_view text, std::uint32_t* block);
  // Writes the held texts and the header.
  IoStatus flush();
  // The text at `block`, up to (not including) its first 0x1A or the end of
  // the file.
  IoStatus read_text(std::uint32_t block, std::string* text);
  std::uint32_t next_free_block() const { return next_free_; }

 private:
  IoStatus read_next_free();

  RawFile file_;                 // the open memo file
  std::uint32_t next_free_ = 1;  // block where the next text goes
  std::uint64_t file_size_ = 0;  // bytes the file holds
  std::string held_;             // texts not yet written, with the zeros between them
  std::uint64_t held_offset_ = 0;  // where held_ goes in the file
  bool header_changed_ = false;  // the header's next free block is not yet written
};

}  // namespace tables
