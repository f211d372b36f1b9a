#pragma once
// The index file (.ntx): a header page and a B-tree of 1024-byte key pages
// ordering (key bytes, record number). The picture of the bytes is at the top
// of ntx_index.cpp.
//
// Key pages are read when first needed and kept in memory; changed pages and
// the header are written by flush() and close(), so the file is complete
// whenever the index has been closed.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tables/raw_file.h"

namespace tables {

// One key of the index and the record it belongs to.
struct IndexEntry {
  std::string key;           // exactly the key length
  std::uint32_t record = 0;  // record number, from 1
};

// Thrown by the page operations when a key page cannot be read (Failed,
// Short) or makes no sense (Garbled). The index must then be dropped.
struct IndexFault {
  IoStatus status;
};

// Keys in one page for a key length: (1022 / (key length + 10)) - 1, made
// even when it is odd and above 2.
int ntx_max_keys(int key_length);

class NtxIndex {
 public:
  static constexpr std::uint32_t kPageSize = 1024;
  static constexpr int kMaxKeyLength = 256;

  NtxIndex();
  ~NtxIndex();
  NtxIndex(const NtxIndex&) = delete;
  NtxIndex& operator=(const NtxIndex&) = delete;

  // Writes a whole index file over `sorted` (ascending key, then record
  // number, no repeated pair), replacing any file of that name, and keeps it
  // open. The expression text is stored as given (at most 255 bytes).
  IoStatus create(const std::string& name, const std::string& expression, int key_length, bool unique,
                  const std::vector<IndexEntry>& sorted);
  // Opens an existing index file and checks its header. Short: the file ends
  // inside the header; Garbled: the header makes no sense.
  IoStatus open(const std::string& name);
  // Writes the changed pages and, when anything changed, the header.
  IoStatus flush();
  // flush(), then closes the file.
  IoStatus close();
  // Closes the file without writing what is pending.
  void drop();
  bool is_open() const { return file_.is_open(); }

  const std::string& file_name() const { return file_name_; }
  const std::string& expression() const { return expression_; }
  int key_length() const { return key_length_; }
  bool unique() const { return unique_; }
  int max_keys() const { return max_keys_; }

  // The key blank-filled or cut to the key length.
  std::string fit_key(std::string_view key) const;

  // The page operations below may throw IndexFault.

  // Adds the pair; false when a unique index already holds the key (or the
  // pair is already there).
  bool insert(std::string_view key, std::uint32_t record);
  // Removes the pair; false when it is not in the index.
  bool remove(std::string_view key, std::uint32_t record);
  // The first pair whose first n key bytes are equal to or above `search`,
  // n being the length of `search` cut to the key length.
  std::optional<IndexEntry> find(std::string_view search);
  std::optional<IndexEntry> first();
  std::optional<IndexEntry> last();
  // The pair right after / right before (key, record) in index order; the
  // pair itself need not be in the index.
  std::optional<IndexEntry> next_after(std::string_view key, std::uint32_t record);
  std::optional<IndexEntry> prev_before(std::string_view key, std::uint32_t record);
  // Every pair in index order (tests and checks).
  std::vector<IndexEntry> all_entries();

 private:
  struct Page;
  struct Split;
  class PathStep;

  Page& page(std::uint32_t offset);
  Page& new_page(std::uint32_t offset);
  std::uint32_t allocate_page();
  void free_page(std::uint32_t offset);
  Page decode_page(std::uint32_t offset, const char* bytes) const;
  std::string encode_page(const Page& p) const;
  std::string header_bytes();
  IoStatus write_header();

  int compare(const Page& p, std::size_t i, std::string_view key, std::uint32_t record) const;
  std::size_t lower_bound(const Page& p, std::string_view key, std::uint32_t record) const;
  std::size_t upper_bound(const Page& p, std::string_view key, std::uint32_t record) const;
  IndexEntry entry(const Page& p, std::size_t i) const;
  void insert_item(Page& p, std::size_t i, std::string_view key, std::uint32_t record, std::uint32_t right);
  void erase_item(Page& p, std::size_t i, std::size_t child);
  void set_item(Page& p, std::size_t i, const IndexEntry& e);

  std::optional<Split> insert_below(std::uint32_t offset, std::string_view key, std::uint32_t record, int depth,
                                    bool* duplicate);
  Split split_page(Page& p);
  bool remove_below(std::uint32_t offset, std::string_view key, std::uint32_t record, int depth);
  IndexEntry remove_last(std::uint32_t offset, int depth);
  void fix_child(Page& parent, std::size_t i);
  void distinct_pages(const Page& parent, std::size_t i);
  void merge_children(Page& parent, std::size_t i);

  std::uint32_t build_subtree(const std::vector<IndexEntry>& sorted, std::size_t lo, std::size_t hi, int height,
                              IoStatus* status);
  void walk(std::uint32_t offset, int depth, std::vector<IndexEntry>* out);

  RawFile file_;                  // the open index file
  std::string file_name_;         // "nr.ntx"
  std::string expression_;        // key expression text as stored
  int key_length_ = 0;            // bytes per key
  int max_keys_ = 0;              // m, keys per page at most
  int min_keys_ = 0;              // m / 2, keys a page other than the root keeps
  bool unique_ = false;           // built as a unique index
  std::uint32_t root_ = 0;        // file offset of the root page
  std::uint32_t free_head_ = 0;   // first free page, 0 when none
  std::uint32_t end_offset_ = 0;  // where the next new page goes
  std::uint16_t counter_ = 0;     // header update counter
  bool header_dirty_ = false;     // root or free chain changed since the last header write
  std::unordered_map<std::uint32_t, std::unique_ptr<Page>> pages_;  // pages read or made so far
  std::vector<std::uint32_t> path_;  // pages from the root down to the one being changed
};

}  // namespace tables
