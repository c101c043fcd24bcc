// Builds pilot-file bytes for the sample pilot, and for the tests and fuzz seeds: a file of a
// given length whose foreign bytes follow a seeded pattern, with name, rating and missions at
// their real offsets.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pilot/PilotFile.h"

namespace quorvex::samples {

class PilotImage {
 public:
  explicit PilotImage(std::size_t length = kGamePilotFileSize, std::uint32_t seed = 1);

  // Writes the 12 name bytes: the text, then zero bytes (text longer than 12 is cut); the two
  // bytes after them, the rest of the game's name field, become zero.
  PilotImage& Name(std::string_view text);
  PilotImage& NameBytes(const std::array<std::uint8_t, kNameSize>& bytes);
  PilotImage& Rating(std::uint8_t rating);
  PilotImage& Mission(MissionCategory category, int number, std::int32_t score,
                      std::uint32_t bestTime);
  // Sets every mission of every table to 0 score and 0 time.
  PilotImage& ClearMissions();
  // Any field of the game's: a little-endian integer, or a text of `size` bytes, zero-padded
  // (cut at `size`), at `offset`.
  PilotImage& Int32(std::size_t offset, std::int32_t value);
  PilotImage& Text(std::size_t offset, std::size_t size, std::string_view text);
  // Every byte zero, as the game leaves the fields it never wrote.
  PilotImage& Zeroed();

  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  // Creates or empties `path` and writes the bytes; throws std::runtime_error when it cannot.
  void WriteTo(const std::string& path) const;

 private:
  // Writes `data` at `offset`, dropping what lies past the end of the image.
  void Put(std::size_t offset, const std::uint8_t* data, std::size_t size);
  std::vector<std::uint8_t> bytes_;
};

}  // namespace quorvex::samples
