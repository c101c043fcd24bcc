// The floors' output: appended to a buffer in place, written to `out` once a 64 KiB chunk has
// gathered, numbers and csv fields formatted by hand. Shared by the floor programs.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <string_view>

namespace quorvex::floor {

inline constexpr std::size_t kWriteChunk = 64 * 1024;

// Room for a chunk and the most any one file's output adds past it.
inline char buffer[8 * kWriteChunk];
inline std::size_t used = 0;
inline int out = -1;

inline bool Flush() {
  const bool written = ::write(out, buffer, used) == static_cast<ssize_t>(used);
  used = 0;
  return written;
}
inline void Put(std::string_view text) {
  std::memcpy(buffer + used, text.data(), text.size());
  used += text.size();
}
inline void Put(char c) {
  buffer[used++] = c;
}
inline void Number(long long value) {
  char digits[24];
  char* end = digits + sizeof digits;
  char* at = end;
  const bool negative = value < 0;
  unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(value)
                                          : static_cast<unsigned long long>(value);
  do {
    *--at = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) *--at = '-';
  Put(std::string_view(at, static_cast<std::size_t>(end - at)));
}
inline void CsvField(std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) return Put(field);
  Put('"');
  for (const char c : field) {
    if (c == '"') Put('"');
    Put(c);
  }
  Put('"');
}

}  // namespace quorvex::floor
