#pragma once
// The input of the table fuzz target: a table file, its memo file and an
// index file in one byte string.
//
//   offset 0   4 bytes  length of the .dbf bytes, little-endian
//   offset 4   4 bytes  length of the .dbt bytes, little-endian
//   offset 8   .dbf bytes, then .dbt bytes, then .ntx bytes (the rest)
//
// A length beyond the bytes that follow takes what there is; an input shorter
// than the eight bytes is all .dbf.

#include <string>
#include <string_view>

namespace fuzz {

struct TableFiles {
  std::string_view dbf;  // t.dbf
  std::string_view dbt;  // t.dbt
  std::string_view ntx;  // t.ntx
};

TableFiles split_table_files(std::string_view input);
// The input whose split gives these three.
std::string join_table_files(std::string_view dbf, std::string_view dbt, std::string_view ntx);

}  // namespace fuzz
