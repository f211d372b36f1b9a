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

#include <cstdio>

#include "console/console.h"
#include "console/os_error.h"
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

}  // namespace

void open_echo_file(console::Console& console, const std::string& file_name) {
  close_echo_file(console);
  const std::string name = with_default_extension(file_name);
  tables::delete_file(name);
  for (;;) {
    if (std::FILE* file = std::fopen(name.c_str(), "wb")) {
      console.set_echo_file(file);
      return;
    }
    const tables::RunError error = tables::situation_error(tables::ErrorSituation::CreateEchoFile, name, console::last_os_error());
    if (tables::report_error(error) == tables::Choice::Default) return;
  }
}

void close_echo_file(console::Console& console) {
  std::FILE* file = console.echo_file();
  if (file == nullptr) return;
  console.set_echo_file(nullptr);
  std::fputc(kEndOfFile, file);
  std::fclose(file);
}

void copy_list(const std::string& list_file, const std::string& final_file, std::size_t first_piece,
               bool widen) {
  const tables::FileHandle in = tables::open_for_reading(list_file);
  const tables::FileHandle out = tables::create_file(final_file);
  tables::write_block(out, cleaned_first_piece(read_piece(in, first_piece), widen));
  copy_pieces(in, out, widen);
  if (in != -1) tables::close_file(in);
  if (out != -1) tables::close_file(out);
}

}  // namespace lists
