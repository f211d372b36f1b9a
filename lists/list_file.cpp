// The list file and its final file.
//
// List file, as the echo file leaves it (Z is the closing line: "x", or the
// empty line for the place list):
//
//   CR LF L1 CR LF L2 ... CR LF Ln CR LF Z SUB
//   \___/ one per printed line          \_/ closing the echo file
//
// The list copy reads it in pieces:
//
//   offset      size        written as
//   0           k           the piece without its leading CR LF
//   k           512         the whole piece
//   k + 512     512         the whole piece
//   ...         < 512       the piece without trailing blanks; the copy ends
//                           (a 0-byte piece when the rest is a multiple of 512)
//
// With widening every LF becomes CR LF, so the final file is
//
//   widened:      L1 CR CR LF L2 CR CR LF ... Ln CR CR LF x SUB
//   not widened:  L1 CR LF L2 CR LF ... Ln CR LF SUB      (place list)
//
// for every list, whatever the length or content of its first line.

#include "lists/list_file.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "console/console.h"
#include "console/os_error.h"
#include "summary/run_record.h"
#include "tables/error_report.h"
#include "tables/error_table.h"
#include "tables/file_ops.h"
#include "tables/text_rules.h"

namespace lists {
namespace {

constexpr char kEndOfFile = '\x1a';     // SUB, written when the echo file closes
constexpr std::size_t kPieceSize = 512;  // size of every piece after the first

std::string with_default_extension(const std::string& file_name) {
  return text::contains(file_name, ".") ? file_name : file_name + ".txt";
}

std::string read_piece(tables::FileHandle handle, std::size_t size) {
  std::string piece(size, '\0');
  piece.resize(tables::read_block(handle, piece.data(), size));
  return piece;
}

std::string widen_line_feeds(std::string_view piece) { return text::replace_all(piece, "\n", "\r\n"); }

// The echo file starts the list with the line break of its first line; that
// break, and nothing of the line itself, is what the final file must not have.
std::string_view without_leading_line_break(std::string_view first_piece) {
  return text::begins_with(first_piece, "\r\n") ? first_piece.substr(2) : first_piece;
}

std::string cleaned_first_piece(std::string_view first_piece, bool widen) {
  std::string_view rest = without_leading_line_break(first_piece);
  return widen ? widen_line_feeds(rest) : std::string(rest);
}

// The whole pieces are gathered and written in large blocks; only the last,
// short piece loses its trailing blanks.
void copy_pieces(tables::FileHandle in, tables::FileHandle out, bool widen) {
  constexpr std::size_t kWriteSize = 1 << 16;
  char piece[kPieceSize];
  std::string pending;
  pending.reserve(2 * kWriteSize + 2 * kPieceSize);
  for (;;) {
    const std::size_t got = tables::read_block(in, piece, kPieceSize);
    const std::string_view bytes(piece, got);
    if (got < kPieceSize) {
      if (!pending.empty()) tables::write_block(out, pending);
      tables::write_block(out, text::trim_right(widen ? widen_line_feeds(bytes) : std::string(bytes)));
      return;
    }
    if (widen) {
      text::append_replaced(pending, bytes, "\n", "\r\n");
    } else {
      pending.append(bytes);
    }
    if (pending.size() >= kWriteSize) {
      tables::write_block(out, pending);
      pending.clear();
    }
  }
}

// The echo file: every byte printed is written to the file and kept, so that
// after a write that failed the whole file can be written again.
class ListEcho : public console::EchoFile {
 public:
  ListEcho(std::string name, tables::FileHandle handle) : name_(std::move(name)), handle_(handle) {}
  ~ListEcho() override {
    if (handle_ != -1) tables::close_file(handle_);
  }
  ListEcho(const ListEcho&) = delete;
  ListEcho& operator=(const ListEcho&) = delete;

  void append(std::string_view bytes) override {
    kept_.append(bytes);
    tables::write_block(handle_, bytes);
  }
  // Closes the file; the OS error number of the first failure, 0 when all was written.
  int close() {
    const int error = tables::close_file(handle_);
    handle_ = -1;
    return error;
  }
  // Creates the file afresh and writes everything kept into it.
  int write_again() {
    console::set_last_os_error(0);
    handle_ = tables::create_file(name_);
    if (handle_ == -1) return console::last_os_error();
    tables::write_block(handle_, kept_);
    return close();
  }
  const std::string& name() const { return name_; }

 private:
  std::string name_;            // the list file
  tables::FileHandle handle_;   // open while lines are printed, -1 after
  std::string kept_;            // every byte appended
};

// A failed step of the list copy: the report it raises.
struct CopyFault {
  tables::ErrorSituation situation;
  std::string name;
  int os_code = 0;
};

// One attempt at the whole list copy.
std::optional<CopyFault> try_copy_list(const std::string& list_file, const std::string& final_file,
                                       std::size_t first_piece, bool widen, bool list_file_whole) {
  using tables::ErrorSituation;
  console::set_last_os_error(0);
  const tables::FileHandle in = tables::open_for_reading(list_file);
  // A list file that was not written is reported already.
  if (in == -1 && list_file_whole) return CopyFault{ErrorSituation::ReadTextFile, list_file, console::last_os_error()};
  console::set_last_os_error(0);
  const tables::FileHandle out = tables::create_file(final_file);
  if (out == -1) {
    const int error = console::last_os_error();
    if (in != -1) tables::close_file(in);
    return CopyFault{ErrorSituation::CreateTextFile, final_file, error};
  }
  tables::write_block(out, cleaned_first_piece(read_piece(in, first_piece), widen));
  copy_pieces(in, out, widen);
  const int read_error = tables::file_error(in);
  if (in != -1) tables::close_file(in);
  const int write_error = tables::close_file(out);
  if (read_error != 0) return CopyFault{ErrorSituation::ReadTextFile, list_file, read_error};
  if (write_error != 0) return CopyFault{ErrorSituation::WriteTextFile, final_file, write_error};
  return std::nullopt;
}

bool noted_as_not_written(const std::string& name) {
  const std::vector<std::string> names = summary::run_record().facts().files_not_written;
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

void open_echo_file(console::Console& console, const std::string& file_name) {
  close_echo_file(console);
  const std::string name = with_default_extension(file_name);
  tables::delete_file(name);
  for (;;) {
    console::set_last_os_error(0);
    const tables::FileHandle file = tables::create_file(name);
    if (file != -1) {
      console.set_echo_file(std::make_unique<ListEcho>(name, file));
      return;
    }
    const tables::RunError error = tables::situation_error(tables::ErrorSituation::CreateEchoFile, name, console::last_os_error());
    if (tables::report_error(error) == tables::Choice::Default) {
      summary::run_record().file_not_written(name);
      return;
    }
  }
}

// A write that failed is reported when the list is complete; "Retry" writes
// the whole list file again.
void close_echo_file(console::Console& console) {
  std::unique_ptr<console::EchoFile> taken = console.take_echo_file();
  auto* echo = dynamic_cast<ListEcho*>(taken.get());
  if (echo == nullptr) return;
  echo->append(std::string_view(&kEndOfFile, 1));
  for (int error = echo->close(); error != 0; error = echo->write_again()) {
    const tables::RunError report = tables::situation_error(tables::ErrorSituation::WriteTextFile, echo->name(), error);
    if (tables::report_error(report) == tables::Choice::Default) {
      summary::run_record().file_not_written(echo->name());
      return;
    }
  }
}

void copy_list(const std::string& list_file, const std::string& final_file, std::size_t first_piece,
               bool widen) {
  const bool list_file_whole = !noted_as_not_written(list_file);
  for (;;) {
    const std::optional<CopyFault> fault = try_copy_list(list_file, final_file, first_piece, widen, list_file_whole);
    if (!fault) break;
    const tables::RunError report = tables::situation_error(fault->situation, fault->name, fault->os_code);
    if (tables::report_error(report) == tables::Choice::Default) {
      summary::run_record().list_file_not_replaced(final_file);
      return;
    }
  }
  // A list copied from a list file that was not written whole is no better.
  if (!list_file_whole) summary::run_record().list_file_not_replaced(final_file);
}

}  // namespace lists
