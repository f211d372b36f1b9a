/*
 * Joins three byte strings behind two stored lengths and splits them again; the last piece needs
 * no length because it is whatever remains. The split copies nothing, so the input must outlive
 * the pieces.
 */
#include "fuzz/table_files.h"

#include <algorithm>
#include <cstdint>

namespace fuzz {

namespace {

constexpr std::size_t kLengthsSize = 8;

std::size_t length_at(std::string_view input, std::size_t at) {
  std::uint32_t length = 0;
  // Reads from the highest byte down: 2c 01 00 00 gives 1, then 256 + 44 = 300. The unsigned cast
  // keeps bytes above 7f from sign-extending.
  for (int i = 3; i >= 0; --i) length = (length << 8) | static_cast<unsigned char>(input[at + static_cast<std::size_t>(i)]);
  return length;
}

void put_length(std::string& out, std::size_t length) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((length >> (8 * i)) & 0xff);
}

// The first `length` bytes of `rest` (all of them when fewer), taken off it.
std::string_view take(std::string_view& rest, std::size_t length) {
  std::string_view piece = rest.substr(0, std::min(length, rest.size()));
  rest.remove_prefix(piece.size());
  return piece;
}

}  // namespace

TableFiles split_table_files(std::string_view input) {
  if (input.size() < kLengthsSize) return {input, {}, {}};
  std::string_view rest = input.substr(kLengthsSize);
  TableFiles files;
  // Each take shortens the rest, so the order must match the joining.
  files.dbf = take(rest, length_at(input, 0));
  files.dbt = take(rest, length_at(input, 4));
  files.ntx = rest;
  return files;
}

std::string join_table_files(std::string_view dbf, std::string_view dbt, std::string_view ntx) {
  std::string out;
  put_length(out, dbf.size());
  put_length(out, dbt.size());
  out.append(dbf).append(dbt).append(ntx);
  return out;
}

}  // namespace fuzz
