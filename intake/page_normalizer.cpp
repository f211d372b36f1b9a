#include "intake/page_normalizer.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "console/interrupts.h"
#include "console/os_error.h"
#include "summary/run_record.h"
#include "tables/file_ops.h"
#include "tables/text_rules.h"

namespace intake {
namespace {

// The trailing-blank trim belongs to the last piece of this size; nothing else
// depends on it.
constexpr std::size_t kPieceSize = 512;
// Read size. The line-end state and the held-back blanks carry over from one
// read to the next, so any size gives the same bytes; a large one keeps the
// copy near the speed of a plain copy.
constexpr std::size_t kChunkSize = 1 << 20;

constexpr char kCR = '\r';
constexpr char kLF = '\n';
constexpr char kBlank = ' ';

}  // namespace

// The read buffer and the output buffer, made once per converting thread.
struct CopyBuffers {
  std::unique_ptr<char[]> in{new char[kChunkSize]};
  std::unique_ptr<char[]> out{new char[2 * kChunkSize + 32]};  // an LF needs two bytes; 31 for the last copy
  std::string text;  // a page made whole in memory
};

namespace {

// The line ends and trailing blanks of one page, carried from chunk to chunk
// so that a chunk border changes nothing.
class PageTextWriter {
 public:
  // `kept`, when given, receives a copy of every byte written.
  PageTextWriter(tables::FileHandle output, char* out, std::string* kept)
      : output_(output), out_(out), kept_(kept) {}
  PageTextWriter(const PageTextWriter&) = delete;
  PageTextWriter& operator=(const PageTextWriter&) = delete;

  // Transforms `n` input bytes and writes what is certain to stay.
  void add(const char* in, std::size_t n);
  // Writes the held-back bytes: the odd CR, and the trailing blanks minus
  // those that lie in a last, short piece.
  void finish();
  // Every write wrote all its bytes.
  bool complete() const { return complete_; }

 private:
  void put(std::string_view bytes);
  // Writes `out_[0..length)` but holds back its trailing blanks, which may
  // turn out to end the file.
  void emit(std::size_t length);
  void write_blanks(std::uint64_t count);

  tables::FileHandle output_;                 // the page text file
  char* out_;                                 // 2 * kChunkSize + 32 bytes, not owned
  std::string* kept_;                         // copy of the bytes written, or nullptr; not owned
  bool complete_ = true;                      // no write came short
  bool odd_cr_ = false;                       // a CR whose partner may still come
  std::uint64_t held_blanks_ = 0;             // blanks not yet written, last in the output
  std::uint64_t input_size_ = 0;              // bytes read so far
};

// True when one of the eight bytes of `word` is a CR or an LF (the classic
// test for a zero byte, applied to the word xor-ed with each of the two).
inline bool holds_line_end_byte(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
  const std::uint64_t cr = word ^ (kOnes * static_cast<unsigned char>(kCR));
  const std::uint64_t lf = word ^ (kOnes * static_cast<unsigned char>(kLF));
  return (((cr - kOnes) & ~cr) | ((lf - kOnes) & ~lf)) & kHighs;
}

#if defined(__x86_64__) && defined(__GNUC__)
#define PATDBF_HAVE_AVX2_COPY 1
// As copy_to_line_end, 32 bytes at a time, up to the last whole 32 bytes
// before a line end; returns the count copied (it may store 31 bytes more).
__attribute__((target("avx2"))) std::size_t copy_to_line_end_avx2(const char* in, std::size_t n, char* out,
                                                                   bool* at_line_end) {
  const __m256i cr = _mm256_set1_epi8(kCR);
  const __m256i lf = _mm256_set1_epi8(kLF);
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), bytes);
    const auto ends = static_cast<unsigned>(
        _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(bytes, cr), _mm256_cmpeq_epi8(bytes, lf))));
    if (ends != 0) {
      *at_line_end = true;
      return i + static_cast<std::size_t>(__builtin_ctz(ends));
    }
  }
  *at_line_end = false;
  return i;
}

bool have_avx2() {
  static const bool have = __builtin_cpu_supports("avx2");
  return have;
}
#endif

// Copies the bytes before the first CR or LF of in[0..n) to `out` and returns
// their count. It may store up to 31 bytes more to `out` than it reports.
inline std::size_t copy_to_line_end(const char* in, std::size_t n, char* out) {
  std::size_t i = 0;
#if defined(PATDBF_HAVE_AVX2_COPY)
  if (have_avx2()) {
    bool at_line_end = false;
    i = copy_to_line_end_avx2(in, n, out, &at_line_end);
    if (at_line_end) return i;
  }
#endif
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8(kCR);
  const __m128i lf = _mm_set1_epi8(kLF);
  for (; i + 16 <= n; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), bytes);
    const int ends = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)));
    if (ends != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(ends)));
  }
#endif
  for (; i + 8 <= n; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, in + i, 8);
    if (holds_line_end_byte(word)) break;
    std::memcpy(out + i, in + i, 8);
  }
  for (; i < n && in[i] != kCR && in[i] != kLF; ++i) out[i] = in[i];
  return i;
}

// Pairs of CRs are collapsed as they complete, so one pending CR is all the
// state the collapse needs; an LF always ends up as CR LF whether or not a
// lone CR stands before it (CR LF -> CR CR LF -> CR LF). The runs between
// line ends, most of a page, are copied as they are. Writes at most 2n + 31
// bytes from `out` and returns the end of the transformed bytes. Every LF it
// writes comes right after a CR; `line_feeds`, when given, receives their
// offsets from `out`.
char* transform(const char* in, std::size_t n, char* out, bool& odd_cr, std::vector<std::size_t>* line_feeds) {
  char* o = out;
  const char* const end = in + n;
  while (in != end) {
    if (!odd_cr) {
      const std::size_t run = copy_to_line_end(in, static_cast<std::size_t>(end - in), o);
      in += run;
      o += run;
      if (in == end) break;
    }
    const char c = *in++;
    if (c == kCR) {
      if (odd_cr) *o++ = kCR;
      odd_cr = !odd_cr;
    } else if (c == kLF) {
      *o++ = kCR;
      if (line_feeds != nullptr) line_feeds->push_back(static_cast<std::size_t>(o - out));
      *o++ = kLF;
      odd_cr = false;
    } else {
      if (odd_cr) {
        *o++ = kCR;
        odd_cr = false;
      }
      *o++ = c;
    }
  }
  return o;
}

void PageTextWriter::add(const char* in, std::size_t n) {
  input_size_ += n;
  emit(static_cast<std::size_t>(transform(in, n, out_, odd_cr_, nullptr) - out_));
}

// The text of a whole page read in one piece, as the writer would write it:
// the odd CR at the end is written; otherwise the trailing blanks that lie in
// the last, short piece are dropped. The text is the first `length` bytes of
// `text`, which only ever grows (filling new room costs time).
void whole_page_text(const char* in, std::size_t n, std::string& text, std::size_t& length,
                     std::vector<std::size_t>* line_feeds) {
  if (text.size() < 2 * n + 32) text.resize(2 * n + 32);
  bool odd_cr = false;
  length = static_cast<std::size_t>(transform(in, n, text.data(), odd_cr, line_feeds) - text.data());
  if (odd_cr) {
    text[length++] = kCR;
  } else {
    std::size_t droppable = n % kPieceSize;
    while (droppable > 0 && length > 0 && text[length - 1] == kBlank) {
      --length;
      --droppable;
    }
  }
}

void PageTextWriter::emit(std::size_t length) {
  const char* out = out_;
  std::size_t kept = length;
  while (kept > 0 && out[kept - 1] == kBlank) --kept;
  if (kept == 0) {
    held_blanks_ += length;
    return;
  }
  write_blanks(held_blanks_);
  put(std::string_view(out, kept));
  held_blanks_ = length - kept;
}

void PageTextWriter::put(std::string_view bytes) {
  if (tables::write_block(output_, bytes) != bytes.size()) complete_ = false;
  if (kept_ != nullptr) kept_->append(bytes);
}

// The transform never adds or removes a blank, so the output's trailing blanks
// are the input's, and those inside the last short piece are the ones its
// trim drops.
void PageTextWriter::finish() {
  if (odd_cr_) {
    out_[0] = kCR;
    odd_cr_ = false;
    emit(1);
  }
  const std::uint64_t last_piece = input_size_ % kPieceSize;
  const std::uint64_t dropped = held_blanks_ < last_piece ? held_blanks_ : last_piece;
  write_blanks(held_blanks_ - dropped);
  held_blanks_ = 0;
}

void PageTextWriter::write_blanks(std::uint64_t count) {
  static const std::string blanks(4096, kBlank);
  while (count > 0) {
    const std::size_t n = count < blanks.size() ? static_cast<std::size_t>(count) : blanks.size();
    put(std::string_view(blanks.data(), n));
    count -= n;
  }
}

// The fault that weighs most: a page not read whole makes a wrong text
// whatever was written, and a file not created is not written either.
void note_fault(PageFault& fault, PageFault::Kind kind, int os_code) {
  if (fault.kind != PageFault::Kind::None) return;
  fault.kind = kind;
  fault.os_code = os_code;
}

// Converts the page from `input` (-1 with `open_error` when it could not be
// opened) into the output file; `kept`, when given, receives the text in its
// first `size` bytes whatever became of the file. A page that comes in one
// read is made in memory and written at once; a longer one is written as it
// is read.
PageFault copy_page(tables::FileHandle input, int open_error, const std::string& output_name, CopyBuffers& buffers,
                    ConvertedPage* kept) {
  PageFault fault;
  if (input == -1) note_fault(fault, PageFault::Kind::NotRead, open_error);
  // Pages are read and written in large blocks, straight to and from the files.
  console::set_last_os_error(0);
  const tables::FileHandle output = tables::create_file(output_name, tables::Buffering::Direct);
  if (output == -1) note_fault(fault, PageFault::Kind::NotCreated, console::last_os_error());
  bool complete = false;
  const std::size_t first = tables::read_block(input, buffers.in.get(), kChunkSize);
  if (kept != nullptr) kept->line_feeds.clear();
  if (first < kChunkSize) {
    std::string& text = kept != nullptr ? kept->bytes : buffers.text;
    std::size_t length = 0;
    whole_page_text(buffers.in.get(), first, text, length, kept != nullptr ? &kept->line_feeds : nullptr);
    complete = length == 0 || tables::write_block(output, std::string_view(text.data(), length)) == length;
    if (kept != nullptr) {
      kept->size = length;
      kept->line_feeds_known = true;
    }
  } else {
    if (kept != nullptr) kept->bytes.clear();
    PageTextWriter writer(output, buffers.out.get(), kept != nullptr ? &kept->bytes : nullptr);
    writer.add(buffers.in.get(), first);
    for (;;) {
      const std::size_t n = tables::read_block(input, buffers.in.get(), kChunkSize);
      if (n > 0) writer.add(buffers.in.get(), n);
      // A short read is the end of the file (or a failure, after which
      // nothing more comes either).
      if (n < kChunkSize) break;
    }
    writer.finish();
    complete = writer.complete();
    if (kept != nullptr) {
      kept->size = kept->bytes.size();
      kept->line_feeds_known = false;
    }
  }
  if (input != -1) {
    if (const int read_error = tables::file_error(input)) note_fault(fault, PageFault::Kind::NotRead, read_error);
    tables::close_file(input);
  }
  if (output != -1) {
    const int write_error = tables::close_file(output);
    if (!complete || write_error != 0) {
      note_fault(fault, PageFault::Kind::NotWritten, write_error != 0 ? write_error : ENOSPC);
    }
  }
  return fault;
}

}  // namespace

std::string page_file_name(char prefix, long long number, const char* extension) {
  std::string name(1, prefix);
  name += text::number_text(number);
  name += extension;
  return name;
}

void convert_page(const std::string& input_name, const std::string& output_name) {
  CopyBuffers buffers;
  console::set_last_os_error(0);
  const tables::FileHandle input = tables::open_for_reading(input_name, tables::Buffering::Direct);
  copy_page(input, console::last_os_error(), output_name, buffers, nullptr);
}

PageFault convert_page_again(char prefix, long long number, ConvertedPage& page) {
  CopyBuffers buffers;
  tables::Presence presence = tables::Presence::Missing;
  console::set_last_os_error(0);
  const tables::FileHandle input =
      tables::open_existing_for_reading(page_file_name(prefix, number, ".htm"), &presence, tables::Buffering::Direct);
  const int open_error = console::last_os_error();
  return copy_page(input, open_error, page_file_name(prefix, number, ".txt"), buffers, &page);
}

void convert_pages(char prefix, long long start_number) { PageConversion(prefix, start_number).finish(); }

namespace {

// Two worker threads and the loop convert the pages. Creating the text files
// is most of a conversion and takes the directory's lock, so more threads
// only contend for it (measured on 10,000 pages: three or four workers are
// no faster than two).
constexpr unsigned kWorkers = 2;
// Pages converted ahead at most; with a page of up to a few hundred KB each
// slot holds, a few MB in all.
constexpr std::size_t kWindow = 16;

}  // namespace

// Pages are counted from the start number on: the page of count i has the
// number start + i (counted without overflow, so that the number range may
// end at the largest number). The slot of count i holds that page while
// next_taken <= i < next_taken + window, so a page is converted at most
// `window` pages ahead of the loop.
//
// Waking a sleeping thread costs more than converting a small page, so the
// threads rarely sleep: while the next page is not ready the loop converts
// pages itself (the next one when no worker has begun it, else one ahead),
// and yields only when the window is full; a worker that finds no room
// sleeps until half the window is free.
struct PageConversion::Shared {
  // A page opened for conversion.
  struct Claim {
    std::uint64_t count = 0;          // the page's count from the start number
    tables::FileHandle input = -1;    // its page file, -1 when it could not be opened
    int open_error = 0;               // OS error number of that open (console/os_error.h)
  };
  struct Slot {
    std::atomic<bool> done{false};  // the page of this slot's count is converted
    bool converted = false;         // its text is in `page`
    PageFault fault;                // what went wrong with its files
    ConvertedPage page;             // the text, when converted
  };

  Shared(char prefix_, long long start_number, std::size_t window)
      : prefix(prefix_),
        start(static_cast<std::uint64_t>(start_number)),
        last(static_cast<std::uint64_t>(std::numeric_limits<long long>::max()) - start),
        slots(window) {}

  Slot& slot(std::uint64_t count) { return slots[count % slots.size()]; }
  std::uint64_t in_flight() const { return next_claimed - next_taken; }
  bool has_room() const { return in_flight() < slots.size(); }
  bool half_free() const { return in_flight() <= slots.size() / 2; }

  // Opens the input of the next page and claims it; nullopt when there is no
  // next page (the conversion has ended). REQUIRES: claim_mutex is held.
  std::optional<Claim> claim_next();
  // Writes the text file of the page of `count` from `input`; true when it was
  // written whole, and then `kept` holds it.
  bool convert_claimed(const Claim& claim, CopyBuffers& buffers, ConvertedPage& kept, PageFault& fault);
  // Converts a claimed page ahead of the loop into its slot.
  void convert_into_slot(const Claim& claim, CopyBuffers& buffers);
  // Wakes the sleeping workers when the conversion has ended or half the
  // window is free.
  void wake_workers();

  const char prefix;                        // 'p' or 'q'
  const std::uint64_t start;                // the start number, as a count base
  const std::uint64_t last;                 // the count of the largest number
  std::mutex claim_mutex;                   // pages are opened one at a time, in order
  std::atomic<std::uint64_t> next_claimed{0};  // the next page to open; changed under claim_mutex
  std::atomic<bool> ended{false};           // no more pages are opened; set under claim_mutex
  std::atomic<std::uint64_t> next_taken{0};  // the next page convert() hands out; changed by the loop
  std::mutex sleep_mutex;                   // for `room`
  std::condition_variable room;             // half the window is free, or the conversion ended
  std::atomic<int> sleeping{0};             // workers waiting for `room`
  std::vector<Slot> slots;                  // one per page in flight
};

// A page file that is no regular file ends the conversion as a missing one
// would: a FIFO or device would hang it or feed it without end.
std::optional<PageConversion::Shared::Claim> PageConversion::Shared::claim_next() {
  if (ended) return std::nullopt;
  const std::uint64_t count = next_claimed;
  const std::string name = page_file_name(prefix, static_cast<long long>(start + count), ".htm");
  tables::Presence presence = tables::Presence::Missing;
  console::set_last_os_error(0);
  const tables::FileHandle input = tables::open_existing_for_reading(name, &presence, tables::Buffering::Direct);
  const int open_error = console::last_os_error();
  const bool exists = presence == tables::Presence::Regular;
  if (presence == tables::Presence::NotRegular) summary::run_record().page_not_readable(name);
  if (!exists || count == last) {
    ended = true;
    wake_workers();
    if (!exists) return std::nullopt;
  }
  next_claimed = count + 1;
  return Claim{count, input, open_error};
}

bool PageConversion::Shared::convert_claimed(const Claim& claim, CopyBuffers& buffers, ConvertedPage& kept,
                                             PageFault& fault) {
  try {
    fault = copy_page(claim.input, claim.open_error,
                      page_file_name(prefix, static_cast<long long>(start + claim.count), ".txt"), buffers, &kept);
    return true;
  } catch (const std::exception&) {
    // No memory for a huge page: the loop reads its text file, if any.
    fault = PageFault{};
    return false;
  }
}

void PageConversion::Shared::convert_into_slot(const Claim& claim, CopyBuffers& buffers) {
  Slot& ahead = slot(claim.count);
  ahead.converted = convert_claimed(claim, buffers, ahead.page, ahead.fault);
  ahead.done = true;
}

void PageConversion::Shared::wake_workers() {
  if (sleeping == 0) return;
  const std::lock_guard<std::mutex> lock(sleep_mutex);
  room.notify_all();
}

PageConversion::PageConversion(char prefix, long long start_number)
    : shared_(std::make_unique<Shared>(prefix, start_number, kWindow)),
      buffers_(std::make_unique<CopyBuffers>()) {
  // Without threads the loop converts every page itself.
  try {
    for (unsigned i = 0; i < kWorkers; ++i) workers_.emplace_back([this] { convert_ahead(); });
  } catch (const std::system_error&) {
  }
}

// An interrupted run stops at once instead of converting the rest.
PageConversion::~PageConversion() {
  if (console::pending_interrupt() != 0) {
    stop();
  } else {
    finish();
  }
}

void PageConversion::convert_ahead() {
  Shared& shared = *shared_;
  CopyBuffers buffers;
  for (;;) {
    // The pages already claimed are all written by those who claimed them.
    if (shared.ended) return;
    if (!shared.has_room()) {
      std::unique_lock<std::mutex> lock(shared.sleep_mutex);
      ++shared.sleeping;
      shared.room.wait(lock, [&] { return shared.ended || shared.half_free(); });
      --shared.sleeping;
      continue;
    }
    std::optional<Shared::Claim> claim;
    {
      const std::lock_guard<std::mutex> lock(shared.claim_mutex);
      // The loop or another worker may have claimed the room meanwhile.
      if (!shared.ended && !shared.has_room()) continue;
      claim = shared.claim_next();
    }
    if (!claim) return;
    shared.convert_into_slot(*claim, buffers);
  }
}

// While the next page is not converted, the loop converts one itself: the
// next page when no worker has begun it, otherwise one ahead into its slot.
bool PageConversion::convert(ConvertedPage& page, PageFault& fault) {
  Shared& shared = *shared_;
  const std::uint64_t count = shared.next_taken;
  Shared::Slot& slot = shared.slot(count);
  fault = PageFault{};
  while (!slot.done) {
    std::unique_lock<std::mutex> lock(shared.claim_mutex, std::try_to_lock);
    if (lock.owns_lock() && shared.ended && count >= shared.next_claimed) return false;
    if (!lock.owns_lock() || shared.ended || !shared.has_room()) {
      lock = {};
      std::this_thread::yield();
      continue;
    }
    const bool next_page = shared.next_claimed == count;
    const std::optional<Shared::Claim> claim = shared.claim_next();
    lock.unlock();
    if (!claim) continue;
    if (next_page) {
      const bool converted = shared.convert_claimed(*claim, *buffers_, page, fault);
      take_next();
      return converted;
    }
    shared.convert_into_slot(*claim, *buffers_);
  }
  const bool converted = slot.converted;
  if (converted) std::swap(page, slot.page);
  fault = slot.fault;
  slot.done = false;
  take_next();
  return converted;
}

void PageConversion::take_next() {
  Shared& shared = *shared_;
  ++shared.next_taken;
  if (shared.half_free()) shared.wake_workers();
}

void PageConversion::stop() {
  {
    const std::lock_guard<std::mutex> lock(shared_->claim_mutex);
    shared_->ended = true;
  }
  shared_->wake_workers();
  for (std::thread& worker : workers_) {
    if (worker.joinable()) worker.join();
  }
}

void PageConversion::finish() {
  ConvertedPage unused;
  PageFault ignored;
  while (!shared_->ended || shared_->next_taken < shared_->next_claimed) convert(unused, ignored);
  for (std::thread& worker : workers_) {
    if (worker.joinable()) worker.join();
  }
}

}  // namespace intake
