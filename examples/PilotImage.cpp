/*
 * Builds a pilot file's bytes in memory through chained setters and writes them out on request.
 * The constructor fixes the length and fills the image with a repeatable pattern; each setter then
 * overwrites its own field and returns the object. The field writes go through Put, which never
 * grows the image, so one chain of calls works at any length. Later calls win, so Zeroed belongs
 * at the start of a chain.
 */
#include "examples/PilotImage.h"

#include <algorithm>
#include <stdexcept>

#include "os/File.h"
#include "pilot/LittleEndian.h"

namespace quorvex::samples {

PilotImage::PilotImage(std::size_t length, std::uint32_t seed) : bytes_(length) {
  // A cheap generator whose bytes are rarely zero, so that a moved or lost byte shows.
  std::uint32_t state = seed * 2654435761u + 1;
  for (auto& byte : bytes_) {
    // The top byte is taken because the low bits of such a generator repeat after short cycles.
    state = state * 1664525u + 1013904223u;
    byte = static_cast<std::uint8_t>(state >> 24);
  }
}

PilotImage& PilotImage::Name(std::string_view text) {
  // The qualifier is needed: inside the class, plain NameBytes finds the member.
  return NameBytes(quorvex::NameBytes(text));
}

PilotImage& PilotImage::NameBytes(const std::array<std::uint8_t, kNameSize>& bytes) {
  Put(kNameOffset, bytes.data(), bytes.size());
  // The rest of the game's 14-byte name field, as the game leaves it after a name of 12 or
  // fewer characters.
  const std::uint8_t end[2] = {0, 0};
  Put(kNameThirteenthOffset, end, sizeof end);
  return *this;
}

PilotImage& PilotImage::Rating(std::uint8_t rating) {
  Put(kRatingOffset, &rating, 1);
  return *this;
}

// Sets score and best time only; the record's other bytes keep what they held.
PilotImage& PilotImage::Mission(MissionCategory category, int number, std::int32_t score,
                                std::uint32_t bestTime) {
  std::uint8_t field[4];
  const std::size_t record = RecordOffset(category, number);
  WriteLe32(field, static_cast<std::uint32_t>(score));
  Put(record + kScoreOffsetInRecord, field, 4);
  WriteLe32(field, bestTime);
  Put(record + kBestTimeOffsetInRecord, field, 4);
  return *this;
}

PilotImage& PilotImage::ClearMissions() {
  for (const MissionCategory category : kAllCategories) {
    for (int number = 1; number <= MissionCount(category); ++number)
      Mission(category, number, 0, 0);
  }
  return *this;
}

PilotImage& PilotImage::Int32(std::size_t offset, std::int32_t value) {
  std::uint8_t field[4];
  WriteLe32(field, static_cast<std::uint32_t>(value));
  Put(offset, field, sizeof field);
  return *this;
}

PilotImage& PilotImage::Text(std::size_t offset, std::size_t size, std::string_view text) {
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t byte = i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0;
    Put(offset + i, &byte, 1);
  }
  return *this;
}

PilotImage& PilotImage::Zeroed() {
  std::fill(bytes_.begin(), bytes_.end(), std::uint8_t{0});
  return *this;
}

void PilotImage::WriteTo(const std::string& path) const {
  os::File file;
  // Close is checked too, since a write error can surface there.
  const bool written = !file.Create(path).Failed() &&
                       file.Write(bytes_.data(), bytes_.size()).Count == bytes_.size() &&
                       !file.Close().Failed();
  if (!written) throw std::runtime_error("cannot write " + path);
}

void PilotImage::Put(std::size_t offset, const std::uint8_t* data, std::size_t size) {
  // In a 5-byte image, Name("Seed") stores four letters and one zero; the rest is dropped.
  for (std::size_t i = 0; i < size && offset + i < bytes_.size(); ++i) bytes_[offset + i] = data[i];
}

}  // namespace quorvex::samples
