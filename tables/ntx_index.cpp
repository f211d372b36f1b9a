// Index file (.ntx), pages of 1024 bytes, page n at offset n * 1024,
// integers little-endian.
//
//   page 0, the header
//   offset size
//   0      2     0x0006
//   2      2     update counter, +1 at every header write
//   4      4     file offset of the root page
//   8      4     file offset of the first free page, 0 when none
//   12     2     item size = key length + 8
//   14     2     key length
//   16     2     key decimals: 0
//   18     2     m, keys per page at most: (1022 / (key length + 10)) - 1,
//                less one when odd and above 2
//   20     2     m / 2
//   22     256   key expression text, zero-filled
//   278    1     unique flag
//   279    745   zero (descending flag at 280, condition at 282, tag at 538)
//
//   key page
//   0      2     k, keys in the page
//   2      2*(m+1)  offsets within the page of the m+1 item slots, in key order
//   then   (m+1) * item size  the item slots, each:
//          [child page offset 4][record number 4][key bytes]
//   Slot i < k holds key i and the page of keys below it (0 in a leaf); slot
//   k holds only the child after the last key. A new page lays its slots out
//   in order: slot i at 2 + 2*(m+1) + i * item size.
//
//   A free page: k = 0, slot 0's child is the next free page (0 ends the
//   chain that starts at header offset 8).

#include "tables/ntx_index.h"

#include <algorithm>
#include <cstring>

#include "tables/byte_order.h"

namespace tables {

struct NtxIndex::Page {
  std::uint32_t offset = 0;           // where the page lives in the file
  std::vector<std::uint32_t> child;   // k + 1 child offsets (all 0 in a leaf)
  std::vector<std::uint32_t> record;  // k record numbers
  std::string keys;                   // k keys of key length, back to back
  bool dirty = false;                 // changed since it was last written

  std::size_t count() const { return record.size(); }
  bool leaf() const { return child.empty() || child[0] == 0; }
};

// The middle pair of a page that overflowed, going up to its parent, and the
// new page that holds the pairs after it.
struct NtxIndex::Split {
  IndexEntry middle;
  std::uint32_t right = 0;
};

namespace {

constexpr std::uint16_t kSignature = 0x0006;
// Deeper than any tree of 2^32 keys: a chain this long is a loop.
constexpr int kMaxDepth = 40;
constexpr std::size_t kExpressionSize = 256;

void check_depth(int depth) {
  if (depth > kMaxDepth) throw IndexFault{IoStatus::garbled()};
}

// Pairs a tree of `height` levels holds at most: (m + 1)^height - 1, held at
// a ceiling far above any table.
std::uint64_t tree_capacity(int max_keys, int height) {
  constexpr std::uint64_t kCeiling = std::uint64_t{1} << 48;
  std::uint64_t capacity = 1;
  for (int h = 0; h < height && capacity < kCeiling; ++h) capacity *= static_cast<std::uint64_t>(max_keys + 1);
  return capacity - 1;
}

}  // namespace

// Marks a page as being on the way down from the root while a change or walk
// is below it; meeting it again below itself means the pages form a loop.
class NtxIndex::PathStep {
 public:
  PathStep(NtxIndex& index, std::uint32_t offset) : index_(index) {
    if (index.path_.size() > kMaxDepth ||
        std::find(index.path_.begin(), index.path_.end(), offset) != index.path_.end()) {
      throw IndexFault{IoStatus::garbled()};
    }
    index.path_.push_back(offset);
  }
  ~PathStep() { index_.path_.pop_back(); }
  PathStep(const PathStep&) = delete;
  PathStep& operator=(const PathStep&) = delete;

 private:
  NtxIndex& index_;
};

int ntx_max_keys(int key_length) {
  int m = 1022 / (key_length + 10) - 1;
  if (m % 2 == 1 && m > 2) --m;
  return m;
}

NtxIndex::NtxIndex() = default;
NtxIndex::~NtxIndex() = default;

std::string NtxIndex::fit_key(std::string_view key) const {
  std::string k(key.substr(0, static_cast<std::size_t>(key_length_)));
  k.resize(static_cast<std::size_t>(key_length_), ' ');
  return k;
}

// ---- creating and opening

IoStatus NtxIndex::create(const std::string& name, const std::string& expression, int key_length, bool unique,
                          const std::vector<IndexEntry>& sorted) {
  drop();
  file_name_ = name;
  expression_ = expression.substr(0, kExpressionSize - 1);
  key_length_ = std::clamp(key_length, 1, kMaxKeyLength);
  max_keys_ = ntx_max_keys(key_length_);
  min_keys_ = max_keys_ / 2;
  unique_ = unique;
  free_head_ = 0;
  end_offset_ = kPageSize;
  counter_ = 0;
  if (int err = file_.create(name)) return IoStatus::unopened(err);

  // The fewest levels that hold every pair.
  int height = 1;
  while (tree_capacity(max_keys_, height) < sorted.size()) ++height;
  IoStatus status;
  root_ = build_subtree(sorted, 0, sorted.size(), height, &status);
  if (!status.ok()) return status;
  return write_header();
}

std::uint32_t NtxIndex::build_subtree(const std::vector<IndexEntry>& sorted, std::size_t lo, std::size_t hi,
                                      int height, IoStatus* status) {
  Page p;
  p.offset = allocate_page();
  pages_.erase(p.offset);
  if (height == 1) {
    for (std::size_t i = lo; i < hi; ++i) {
      p.record.push_back(sorted[i].record);
      p.keys += fit_key(sorted[i].key);
    }
    p.child.assign(p.count() + 1, 0);
  } else {
    std::uint64_t child_capacity = tree_capacity(max_keys_, height - 1);
    std::size_t n = hi - lo;
    // The fewest children that hold n pairs with a pair between each two.
    auto children = static_cast<std::size_t>((n + 1 + child_capacity) / (child_capacity + 1));
    children = std::clamp<std::size_t>(children, 2, std::max<std::size_t>(n + 1, 2));
    std::size_t spread = n >= children - 1 ? n - (children - 1) : 0;
    std::size_t at = lo;
    for (std::size_t j = 0; j < children && status->ok(); ++j) {
      std::size_t size = spread / children + (j < spread % children ? 1 : 0);
      p.child.push_back(build_subtree(sorted, at, at + size, height - 1, status));
      at += size;
      if (j + 1 < children) {
        p.record.push_back(sorted[at].record);
        p.keys += fit_key(sorted[at].key);
        ++at;
      }
    }
  }
  if (status->ok()) {
    std::string bytes = encode_page(p);
    *status = file_.write_at(p.offset, bytes.data(), bytes.size());
  }
  return p.offset;
}

IoStatus NtxIndex::open(const std::string& name) {
  drop();
  file_name_ = name;
  if (int err = file_.open_existing(name)) return IoStatus::unopened(err);
  char h[kPageSize];
  IoStatus status = file_.read_exact(0, h, kPageSize);
  if (!status.ok()) return status;
  std::uint64_t size = file_.size();
  counter_ = static_cast<std::uint16_t>(get_u16(&h[2]));
  root_ = get_u32(&h[4]);
  free_head_ = get_u32(&h[8]);
  std::uint32_t item_size = get_u16(&h[12]);
  key_length_ = static_cast<int>(get_u16(&h[14]));
  max_keys_ = static_cast<int>(get_u16(&h[18]));
  min_keys_ = max_keys_ / 2;
  const char* expr = &h[22];
  expression_.assign(expr, strnlen(expr, kExpressionSize));
  unique_ = h[278] != 0;
  end_offset_ = static_cast<std::uint32_t>(std::min<std::uint64_t>((size + kPageSize - 1) / kPageSize * kPageSize,
                                                                   0xFFFFFC00u));

  bool sane = key_length_ >= 1 && key_length_ <= kMaxKeyLength &&
              item_size == static_cast<std::uint32_t>(key_length_) + 8 && max_keys_ >= 2 &&
              2 + static_cast<std::uint32_t>(max_keys_ + 1) * (item_size + 2) <= kPageSize &&
              root_ >= kPageSize && root_ + static_cast<std::uint64_t>(kPageSize) <= size &&
              (free_head_ == 0 || (free_head_ >= kPageSize && free_head_ + std::uint64_t{kPageSize} <= size));
  if (!sane) {
    drop();
    return size < kPageSize * 2 ? IoStatus::short_transfer() : IoStatus::garbled();
  }
  return {};
}

IoStatus NtxIndex::flush() {
  if (!file_.is_open()) return {};
  bool changed = header_dirty_;
  for (auto& [offset, p] : pages_) {
    if (!p->dirty) continue;
    std::string bytes = encode_page(*p);
    IoStatus status = file_.write_at(offset, bytes.data(), bytes.size());
    if (!status.ok()) return status;
    p->dirty = false;
    changed = true;
  }
  return changed ? write_header() : IoStatus{};
}

IoStatus NtxIndex::close() {
  IoStatus status = flush();
  drop();
  return status;
}

void NtxIndex::drop() {
  file_.close();
  pages_.clear();
  path_.clear();
  header_dirty_ = false;
}

std::string NtxIndex::header_bytes() {
  std::string h(kPageSize, '\0');
  put_u16(&h[0], kSignature);
  put_u16(&h[2], counter_);
  put_u32(&h[4], root_);
  put_u32(&h[8], free_head_);
  put_u16(&h[12], static_cast<std::uint32_t>(key_length_ + 8));
  put_u16(&h[14], static_cast<std::uint32_t>(key_length_));
  put_u16(&h[16], 0);
  put_u16(&h[18], static_cast<std::uint32_t>(max_keys_));
  put_u16(&h[20], static_cast<std::uint32_t>(max_keys_ / 2));
  std::memcpy(&h[22], expression_.data(), std::min(expression_.size(), kExpressionSize - 1));
  h[278] = unique_ ? 1 : 0;
  return h;
}

IoStatus NtxIndex::write_header() {
  ++counter_;
  std::string h = header_bytes();
  IoStatus status = file_.write_at(0, h.data(), h.size());
  if (status.ok()) header_dirty_ = false;
  return status;
}

// ---- pages in memory

NtxIndex::Page NtxIndex::decode_page(std::uint32_t offset, const char* b) const {
  Page p;
  p.offset = offset;
  std::size_t k = get_u16(b);
  auto klen = static_cast<std::size_t>(key_length_);
  std::size_t item_size = klen + 8;
  if (k > static_cast<std::size_t>(max_keys_)) throw IndexFault{IoStatus::garbled()};
  p.child.reserve(k + 1);
  p.record.reserve(k);
  p.keys.reserve(k * klen);
  for (std::size_t i = 0; i <= k; ++i) {
    std::size_t slot = get_u16(b + 2 + 2 * i);
    if (slot < 2 || slot + item_size > kPageSize) throw IndexFault{IoStatus::garbled()};
    std::uint32_t child = get_u32(b + slot);
    if (child != 0 && (child < kPageSize || child > end_offset_ - kPageSize)) throw IndexFault{IoStatus::garbled()};
    p.child.push_back(child);
    if (i < k) {
      p.record.push_back(get_u32(b + slot + 4));
      p.keys.append(b + slot + 8, klen);
    }
  }
  bool leaf = p.child[0] == 0;
  for (std::uint32_t c : p.child) {
    if ((c == 0) != leaf) throw IndexFault{IoStatus::garbled()};
  }
  for (std::size_t i = 1; i < k; ++i) {
    if (compare(p, i - 1, std::string_view(p.keys).substr(i * klen, klen), p.record[i]) >= 0) {
      throw IndexFault{IoStatus::garbled()};
    }
  }
  return p;
}

std::string NtxIndex::encode_page(const Page& p) const {
  std::string b(kPageSize, '\0');
  auto klen = static_cast<std::size_t>(key_length_);
  std::size_t item_size = klen + 8;
  std::size_t slots = static_cast<std::size_t>(max_keys_) + 1;
  put_u16(&b[0], static_cast<std::uint32_t>(p.count()));
  for (std::size_t i = 0; i < slots; ++i) {
    std::size_t slot = 2 + 2 * slots + i * item_size;
    put_u16(&b[2 + 2 * i], static_cast<std::uint32_t>(slot));
    if (i < p.child.size()) put_u32(&b[slot], p.child[i]);
    if (i < p.count()) {
      put_u32(&b[slot + 4], p.record[i]);
      std::memcpy(&b[slot + 8], p.keys.data() + i * klen, klen);
    }
  }
  return b;
}

NtxIndex::Page& NtxIndex::page(std::uint32_t offset) {
  auto it = pages_.find(offset);
  if (it != pages_.end()) return *it->second;
  if (offset < kPageSize || offset > end_offset_ - kPageSize) throw IndexFault{IoStatus::garbled()};
  char bytes[kPageSize];
  IoStatus status = file_.read_exact(offset, bytes, kPageSize);
  if (!status.ok()) throw IndexFault{status};
  auto p = std::make_unique<Page>(decode_page(offset, bytes));
  Page& ref = *p;
  pages_.emplace(offset, std::move(p));
  return ref;
}

// A page object, once made, lives as long as the index is open, so that
// references held further up a change stay valid even in a garbled file.
NtxIndex::Page& NtxIndex::new_page(std::uint32_t offset) {
  std::unique_ptr<Page>& slot = pages_[offset];
  if (!slot) slot = std::make_unique<Page>();
  slot->offset = offset;
  slot->child.assign(1, 0);
  slot->record.clear();
  slot->keys.clear();
  slot->dirty = true;
  return *slot;
}

std::uint32_t NtxIndex::allocate_page() {
  if (free_head_ != 0) {
    std::uint32_t offset = free_head_;
    Page& p = page(offset);
    // A page of the tree on the free chain, or one in use right now.
    if (p.count() != 0 || std::find(path_.begin(), path_.end(), offset) != path_.end()) {
      throw IndexFault{IoStatus::garbled()};
    }
    free_head_ = p.child[0];
    header_dirty_ = true;
    new_page(offset);
    return offset;
  }
  if (end_offset_ > 0xFFFFFFFFu - 2 * kPageSize) throw IndexFault{IoStatus::failed(27)};
  std::uint32_t offset = end_offset_;
  end_offset_ += kPageSize;
  new_page(offset);
  return offset;
}

void NtxIndex::free_page(std::uint32_t offset) {
  Page& p = page(offset);
  p.record.clear();
  p.keys.clear();
  p.child.assign(1, free_head_);
  p.dirty = true;
  free_head_ = offset;
  header_dirty_ = true;
}

// ---- pairs within a page

int NtxIndex::compare(const Page& p, std::size_t i, std::string_view key, std::uint32_t record) const {
  auto klen = static_cast<std::size_t>(key_length_);
  int c = std::memcmp(p.keys.data() + i * klen, key.data(), klen);
  if (c != 0) return c;
  return p.record[i] < record ? -1 : (p.record[i] > record ? 1 : 0);
}

std::size_t NtxIndex::lower_bound(const Page& p, std::string_view key, std::uint32_t record) const {
  std::size_t lo = 0, hi = p.count();
  while (lo < hi) {
    std::size_t mid = (lo + hi) / 2;
    if (compare(p, mid, key, record) < 0) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

std::size_t NtxIndex::upper_bound(const Page& p, std::string_view key, std::uint32_t record) const {
  std::size_t lo = 0, hi = p.count();
  while (lo < hi) {
    std::size_t mid = (lo + hi) / 2;
    if (compare(p, mid, key, record) <= 0) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

IndexEntry NtxIndex::entry(const Page& p, std::size_t i) const {
  auto klen = static_cast<std::size_t>(key_length_);
  return {p.keys.substr(i * klen, klen), p.record[i]};
}

void NtxIndex::insert_item(Page& p, std::size_t i, std::string_view key, std::uint32_t record, std::uint32_t right) {
  auto klen = static_cast<std::size_t>(key_length_);
  p.record.insert(p.record.begin() + static_cast<std::ptrdiff_t>(i), record);
  p.keys.insert(i * klen, key.data(), klen);
  p.child.insert(p.child.begin() + static_cast<std::ptrdiff_t>(i + 1), right);
  p.dirty = true;
}

void NtxIndex::erase_item(Page& p, std::size_t i, std::size_t child) {
  auto klen = static_cast<std::size_t>(key_length_);
  p.record.erase(p.record.begin() + static_cast<std::ptrdiff_t>(i));
  p.keys.erase(i * klen, klen);
  p.child.erase(p.child.begin() + static_cast<std::ptrdiff_t>(child));
  p.dirty = true;
}

void NtxIndex::set_item(Page& p, std::size_t i, const IndexEntry& e) {
  auto klen = static_cast<std::size_t>(key_length_);
  p.record[i] = e.record;
  p.keys.replace(i * klen, klen, e.key);
  p.dirty = true;
}

// ---- insert

bool NtxIndex::insert(std::string_view key, std::uint32_t record) {
  std::string k = fit_key(key);
  if (unique_) {
    std::optional<IndexEntry> same = find(k);
    if (same && same->key == k) return false;
  }
  bool duplicate = false;
  std::optional<Split> split = insert_below(root_, k, record, 0, &duplicate);
  if (split) {
    std::uint32_t offset = allocate_page();
    Page& top = page(offset);
    top.child.assign(1, root_);
    insert_item(top, 0, split->middle.key, split->middle.record, split->right);
    root_ = offset;
    header_dirty_ = true;
  }
  return !duplicate;
}

std::optional<NtxIndex::Split> NtxIndex::insert_below(std::uint32_t offset, std::string_view key,
                                                       std::uint32_t record, int depth, bool* duplicate) {
  check_depth(depth);
  PathStep step(*this, offset);
  Page* p = &page(offset);
  std::size_t i = lower_bound(*p, key, record);
  if (i < p->count() && compare(*p, i, key, record) == 0) {
    *duplicate = true;
    return std::nullopt;
  }
  if (p->leaf()) {
    insert_item(*p, i, key, record, 0);
  } else {
    std::optional<Split> below = insert_below(p->child[i], key, record, depth + 1, duplicate);
    if (!below) return std::nullopt;
    p = &page(offset);
    insert_item(*p, i, below->middle.key, below->middle.record, below->right);
  }
  if (p->count() <= static_cast<std::size_t>(max_keys_)) return std::nullopt;
  return split_page(*p);
}

NtxIndex::Split NtxIndex::split_page(Page& p) {
  auto klen = static_cast<std::size_t>(key_length_);
  std::size_t mid = p.count() / 2;
  Split split;
  split.middle = entry(p, mid);
  split.right = allocate_page();
  if (split.right == p.offset) throw IndexFault{IoStatus::garbled()};
  Page& right = page(split.right);
  right.record.assign(p.record.begin() + static_cast<std::ptrdiff_t>(mid + 1), p.record.end());
  right.keys = p.keys.substr((mid + 1) * klen);
  right.child.assign(p.child.begin() + static_cast<std::ptrdiff_t>(mid + 1), p.child.end());
  right.dirty = true;
  p.record.resize(mid);
  p.keys.resize(mid * klen);
  p.child.resize(mid + 1);
  p.dirty = true;
  return split;
}

// ---- remove

bool NtxIndex::remove(std::string_view key, std::uint32_t record) {
  std::string k = fit_key(key);
  bool removed = remove_below(root_, k, record, 0);
  Page& root = page(root_);
  if (root.count() == 0 && !root.leaf()) {
    std::uint32_t old = root_;
    root_ = root.child[0];
    free_page(old);
    header_dirty_ = true;
  }
  return removed;
}

bool NtxIndex::remove_below(std::uint32_t offset, std::string_view key, std::uint32_t record, int depth) {
  check_depth(depth);
  PathStep step(*this, offset);
  Page& p = page(offset);
  std::size_t i = lower_bound(p, key, record);
  bool here = i < p.count() && compare(p, i, key, record) == 0;
  if (p.leaf()) {
    if (!here) return false;
    erase_item(p, i, i + 1);
    return true;
  }
  if (here) {
    // An inner pair is replaced by the last pair of the subtree before it.
    IndexEntry before = remove_last(p.child[i], depth + 1);
    set_item(p, i, before);
  } else if (!remove_below(p.child[i], key, record, depth + 1)) {
    return false;
  }
  fix_child(p, i);
  return true;
}

IndexEntry NtxIndex::remove_last(std::uint32_t offset, int depth) {
  check_depth(depth);
  PathStep step(*this, offset);
  Page& p = page(offset);
  if (p.leaf()) {
    if (p.count() == 0) throw IndexFault{IoStatus::garbled()};
    IndexEntry last = entry(p, p.count() - 1);
    erase_item(p, p.count() - 1, p.count());
    return last;
  }
  IndexEntry last = remove_last(p.child[p.count()], depth + 1);
  fix_child(p, p.count());
  return last;
}

// Brings child i of `parent` back to at least m / 2 keys: borrows a pair
// through the parent from a neighbour that can spare one, else merges it
// with a neighbour.
void NtxIndex::fix_child(Page& parent, std::size_t i) {
  Page& c = page(parent.child[i]);
  auto min = static_cast<std::size_t>(min_keys_);
  if (c.count() >= min) return;
  distinct_pages(parent, i);
  if (i > 0) {
    Page& left = page(parent.child[i - 1]);
    if (left.count() > min) {
      insert_item(c, 0, parent.keys.substr((i - 1) * static_cast<std::size_t>(key_length_),
                                           static_cast<std::size_t>(key_length_)),
                  parent.record[i - 1], 0);
      // insert_item put the new child pointer after the pair; move it first.
      c.child.erase(c.child.begin() + 1);
      c.child.insert(c.child.begin(), left.child.back());
      set_item(parent, i - 1, entry(left, left.count() - 1));
      erase_item(left, left.count() - 1, left.count());
      return;
    }
  }
  if (i < parent.count()) {
    Page& right = page(parent.child[i + 1]);
    if (right.count() > min) {
      insert_item(c, c.count(), parent.keys.substr(i * static_cast<std::size_t>(key_length_),
                                                   static_cast<std::size_t>(key_length_)),
                  parent.record[i], right.child.front());
      set_item(parent, i, entry(right, 0));
      erase_item(right, 0, 0);
      return;
    }
  }
  if (i > 0) merge_children(parent, i - 1);
  else if (i < parent.count()) merge_children(parent, i);
}

// The parent and the children around child i are different pages (a garbled
// file may say otherwise, and pages must not be joined with themselves).
void NtxIndex::distinct_pages(const Page& parent, std::size_t i) {
  std::uint32_t here = parent.child[i];
  std::uint32_t before = i > 0 ? parent.child[i - 1] : 0;
  std::uint32_t after = i < parent.count() ? parent.child[i + 1] : 0;
  if (here == parent.offset || before == parent.offset || after == parent.offset || here == before ||
      here == after) {
    throw IndexFault{IoStatus::garbled()};
  }
}

// Joins child i, pair i of the parent and child i + 1 into child i.
void NtxIndex::merge_children(Page& parent, std::size_t i) {
  Page& left = page(parent.child[i]);
  std::uint32_t right_offset = parent.child[i + 1];
  Page& right = page(right_offset);
  auto klen = static_cast<std::size_t>(key_length_);
  left.record.push_back(parent.record[i]);
  left.keys.append(parent.keys, i * klen, klen);
  left.record.insert(left.record.end(), right.record.begin(), right.record.end());
  left.keys += right.keys;
  left.child.insert(left.child.end(), right.child.begin(), right.child.end());
  left.dirty = true;
  erase_item(parent, i, i + 1);
  free_page(right_offset);
}

// ---- finding

std::optional<IndexEntry> NtxIndex::find(std::string_view search) {
  std::size_t n = std::min(search.size(), static_cast<std::size_t>(key_length_));
  auto klen = static_cast<std::size_t>(key_length_);
  std::optional<IndexEntry> best;
  std::uint32_t offset = root_;
  for (int depth = 0; offset != 0; ++depth) {
    check_depth(depth);
    Page& p = page(offset);
    std::size_t lo = 0, hi = p.count();
    while (lo < hi) {
      std::size_t mid = (lo + hi) / 2;
      if (std::memcmp(p.keys.data() + mid * klen, search.data(), n) < 0) lo = mid + 1;
      else hi = mid;
    }
    if (lo < p.count()) best = entry(p, lo);
    offset = p.child[lo];
  }
  return best;
}

std::optional<IndexEntry> NtxIndex::first() {
  std::optional<IndexEntry> best;
  std::uint32_t offset = root_;
  for (int depth = 0; offset != 0; ++depth) {
    check_depth(depth);
    Page& p = page(offset);
    if (p.count() > 0) best = entry(p, 0);
    offset = p.child[0];
  }
  return best;
}

std::optional<IndexEntry> NtxIndex::last() {
  std::optional<IndexEntry> best;
  std::uint32_t offset = root_;
  for (int depth = 0; offset != 0; ++depth) {
    check_depth(depth);
    Page& p = page(offset);
    if (p.count() > 0) best = entry(p, p.count() - 1);
    offset = p.child[p.count()];
  }
  return best;
}

std::optional<IndexEntry> NtxIndex::next_after(std::string_view key, std::uint32_t record) {
  std::string k = fit_key(key);
  std::optional<IndexEntry> best;
  std::uint32_t offset = root_;
  for (int depth = 0; offset != 0; ++depth) {
    check_depth(depth);
    Page& p = page(offset);
    std::size_t i = upper_bound(p, k, record);
    if (i < p.count()) best = entry(p, i);
    offset = p.child[i];
  }
  // Pages out of order could lead a walk round in circles.
  if (best && (best->key < k || (best->key == k && best->record <= record))) throw IndexFault{IoStatus::garbled()};
  return best;
}

std::optional<IndexEntry> NtxIndex::prev_before(std::string_view key, std::uint32_t record) {
  std::string k = fit_key(key);
  std::optional<IndexEntry> best;
  std::uint32_t offset = root_;
  for (int depth = 0; offset != 0; ++depth) {
    check_depth(depth);
    Page& p = page(offset);
    std::size_t i = lower_bound(p, k, record);
    if (i > 0) best = entry(p, i - 1);
    offset = p.child[i];
  }
  if (best && (best->key > k || (best->key == k && best->record >= record))) throw IndexFault{IoStatus::garbled()};
  return best;
}

std::vector<IndexEntry> NtxIndex::all_entries() {
  std::vector<IndexEntry> out;
  walk(root_, 0, &out);
  return out;
}

void NtxIndex::walk(std::uint32_t offset, int depth, std::vector<IndexEntry>* out) {
  check_depth(depth);
  PathStep step(*this, offset);
  Page& p = page(offset);
  for (std::size_t i = 0; i <= p.count(); ++i) {
    if (!p.leaf()) walk(page(offset).child[i], depth + 1, out);
    Page& again = page(offset);
    if (i < again.count()) out->push_back(entry(again, i));
  }
}

}  // namespace tables
