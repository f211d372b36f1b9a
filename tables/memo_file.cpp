// Memo file (.dbt), blocks of 512 bytes, block n at offset n * 512:
//
//   block 0, the header
//   offset size
//   0      4     next free block (1 in a new file), little-endian
//   4      4     block size: 512
//   8      8     "Vostrel" and one zero byte
//   16     496   zero
//
//   block b: text of length L, then 0x1A 0x1A. It takes (L + 512) / 512
//   blocks; the file ends right after the second 0x1A of the last text
//   written (the rest of that block is never written). A memo field of the
//   table holds b as right-aligned decimal text.

#include "tables/memo_file.h"

#include <algorithm>
#include <cstring>

#include "tables/byte_order.h"

namespace tables {
namespace {

constexpr char kTextEnd = 0x1A;
constexpr std::size_t kReadPiece = 4096;
// A text longer than this is taken as a garbled block chain.
constexpr std::size_t kLongestText = 64u << 20;
// Texts are written in blocks of about this size.
constexpr std::size_t kHeldBytes = 256 * 1024;

}  // namespace

IoStatus MemoFile::create(const std::string& name) {
  close();
  if (int err = file_.create(name)) return IoStatus::unopened(err);
  char header[kBlockSize] = {};
  put_u32(&header[0], 1);
  put_u32(&header[4], kBlockSize);
  std::memcpy(&header[8], "Vostrel", 8);
  next_free_ = 1;
  IoStatus status = file_.write_at(0, header, kBlockSize);
  file_size_ = status.ok() ? kBlockSize : 0;
  return status;
}

IoStatus MemoFile::open(const std::string& name) {
  close();
  if (int err = file_.open_existing(name)) return IoStatus::unopened(err);
  return read_next_free();
}

IoStatus MemoFile::open_read_only(const std::string& name) {
  close();
  if (int err = file_.open_read_only(name)) return IoStatus::unopened(err);
  return read_next_free();
}

IoStatus MemoFile::read_next_free() {
  char next[4];
  IoStatus status = file_.read_exact(0, next, 4);
  if (!status.ok()) return status;
  next_free_ = get_u32(next);
  // Some writers leave 0 in a fresh file; block 0 is the header in any case.
  if (next_free_ == 0) next_free_ = 1;
  file_size_ = file_.size();
  return {};
}

void MemoFile::close() {
  flush();
  held_.clear();
  header_changed_ = false;
  file_.close();
}

// A text is held only where the file has no bytes yet, so what lies between
// two held texts is what the file would read there: zeros.
IoStatus MemoFile::write_text(std::string_view text, std::uint32_t* block) {
  const std::uint32_t b = next_free_;
  const std::uint64_t offset = static_cast<std::uint64_t>(b) * kBlockSize;
  const std::uint64_t held_end = held_offset_ + held_.size();
  if (!held_.empty() && (offset < held_offset_ || offset >= held_end + kBlockSize)) {
    IoStatus status = flush();
    if (!status.ok()) return status;
  }
  if (held_.empty() && offset < file_size_) {
    IoStatus status = flush();
    if (status.ok()) status = file_.write_at(offset, text.data(), text.size());
    if (status.ok()) status = file_.write_at(offset + text.size(), "\x1a\x1a", 2);
    if (!status.ok()) return status;
    file_size_ = std::max(file_size_, offset + text.size() + 2);
  } else {
    // As a write into the file would: a text may cover the second 0x1A of the
    // one before it.
    if (held_.empty()) held_offset_ = offset;
    const auto at = static_cast<std::size_t>(offset - held_offset_);
    if (held_.size() < at + text.size() + 2) held_.resize(at + text.size() + 2, '\0');
    std::memcpy(held_.data() + at, text.data(), text.size());
    held_[at + text.size()] = kTextEnd;
    held_[at + text.size() + 1] = kTextEnd;
  }
  next_free_ = b + static_cast<std::uint32_t>((text.size() + kBlockSize) / kBlockSize);
  header_changed_ = true;
  *block = b;
  return held_.size() >= kHeldBytes ? flush() : IoStatus{};
}

IoStatus MemoFile::flush() {
  if (!held_.empty()) {
    IoStatus status = file_.write_at(held_offset_, held_.data(), held_.size());
    // After a failure the texts stay held, so the next write tries them again.
    if (!status.ok()) return status;
    file_size_ = std::max<std::uint64_t>(file_size_, held_offset_ + held_.size());
    held_.clear();
  }
  if (header_changed_) {
    char header_next[4];
    put_u32(header_next, next_free_);
    IoStatus status = file_.write_at(0, header_next, 4);
    if (!status.ok()) return status;
    header_changed_ = false;
  }
  return {};
}

IoStatus MemoFile::read_text(std::uint32_t block, std::string* text) {
  text->clear();
  if (block == 0) return {};
  IoStatus written = flush();
  if (!written.ok()) return written;
  std::uint64_t offset = static_cast<std::uint64_t>(block) * kBlockSize;
  char piece[kReadPiece];
  for (;;) {
    std::size_t got = 0;
    IoStatus status = file_.read_at(offset, piece, kReadPiece, &got);
    if (!status.ok()) return status;
    const void* end = std::memchr(piece, kTextEnd, got);
    if (end) {
      text->append(piece, static_cast<std::size_t>(static_cast<const char*>(end) - piece));
      return {};
    }
    text->append(piece, got);
    if (got < kReadPiece) return {};
    if (text->size() > kLongestText) return IoStatus::garbled();
    offset += got;
  }
}

}  // namespace tables
