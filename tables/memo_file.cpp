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

#include <cstring>

#include "tables/byte_order.h"

namespace tables {
namespace {

constexpr char kTextEnd = 0x1A;
constexpr std::size_t kReadPiece = 4096;
// A text longer than this is taken as a garbled block chain.
constexpr std::size_t kLongestText = 64u << 20;

}  // namespace

IoStatus MemoFile::create(const std::string& name) {
  if (int err = file_.create(name)) return IoStatus::unopened(err);
  char header[kBlockSize] = {};
  put_u32(&header[0], 1);
  put_u32(&header[4], kBlockSize);
  std::memcpy(&header[8], "Vostrel", 8);
  next_free_ = 1;
  return file_.write_at(0, header, kBlockSize);
}

IoStatus MemoFile::open(const std::string& name) {
  if (int err = file_.open_existing(name)) return IoStatus::unopened(err);
  char next[4];
  IoStatus status = file_.read_exact(0, next, 4);
  if (!status.ok()) return status;
  next_free_ = get_u32(next);
  // Some writers leave 0 in a fresh file; block 0 is the header in any case.
  if (next_free_ == 0) next_free_ = 1;
  return {};
}

IoStatus MemoFile::write_text(std::string_view text, std::uint32_t* block) {
  std::string bytes(text);
  bytes += kTextEnd;
  bytes += kTextEnd;
  std::uint32_t b = next_free_;
  IoStatus status = file_.write_at(static_cast<std::uint64_t>(b) * kBlockSize, bytes.data(), bytes.size());
  if (!status.ok()) return status;
  std::uint32_t next = b + static_cast<std::uint32_t>((text.size() + kBlockSize) / kBlockSize);
  char header_next[4];
  put_u32(header_next, next);
  status = file_.write_at(0, header_next, 4);
  if (!status.ok()) return status;
  next_free_ = next;
  *block = b;
  return {};
}

IoStatus MemoFile::read_text(std::uint32_t block, std::string* text) const {
  text->clear();
  if (block == 0) return {};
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
