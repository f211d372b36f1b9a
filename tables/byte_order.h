/*
 * Moves values to and from char buffers one byte at a time, so the machine's byte order and
 * alignment do not matter; the caller must supply two or four bytes.
 */
#pragma once
// Little-endian integers inside byte buffers, as all three file formats store
// them.

#include <cstdint>

namespace tables {

inline void put_u16(char* at, std::uint32_t v) {
  at[0] = static_cast<char>(v & 0xFF);
  at[1] = static_cast<char>((v >> 8) & 0xFF);
}

inline void put_u32(char* at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Without the unsigned char step, a byte like 0xFF could become negative and set the upper bits.
inline std::uint32_t get_u16(const char* at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(at[0])) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(at[1])) << 8);
}

inline std::uint32_t get_u32(const char* at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(at[i]);
  return v;
}

}  // namespace tables
