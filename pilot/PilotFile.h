// The pilot file: where the fields the program uses lie, the in-memory copy of them, and the
// two operations that move them between file and memory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pilot/LittleEndian.h"

namespace quorvex {

namespace os {
class File;
}

// File layout. Every other byte of a pilot file is foreign and never written, but for the byte
// after the name (WritePilotFields).
inline constexpr std::uint32_t kNameOffset = 0;
inline constexpr std::size_t kNameSize = 12;
// The game's name field is two bytes longer: a name it wrote may hold a 13th character here,
// which shows after a 12-character name unless this byte is zero.
inline constexpr std::uint32_t kNameThirteenthOffset = kNameOffset + kNameSize;
inline constexpr std::uint32_t kRatingOffset = 8998;
inline constexpr std::size_t kMissionRecordSize = 36;
// The game keeps 100 Training and 250 Melee and 250 Combat missions a side, their tables end
// to end.
inline constexpr int kTrainingMissions = 100;
inline constexpr int kMeleeMissions = 250;
inline constexpr int kCombatMissions = 250;
inline constexpr int kMostMissions = 250;
inline constexpr std::size_t kScoreOffsetInRecord = 8;
inline constexpr std::size_t kBestTimeOffsetInRecord = 12;
inline constexpr int kCategoryCount = 6;
// A file that loads without failure is longer than this (the end test): its byte at this
// offset is there.
inline constexpr std::uint64_t kLastUsedByteEnd = 98506;
// The shortest file that loads without failure.
inline constexpr std::uint64_t kShortestCompletePilot = kLastUsedByteEnd + 1;
// The six tables' span, from the first table's start to the last table's end.
inline constexpr std::uint32_t kTableSpanOffset = 21078;
inline constexpr std::uint32_t kTablesEnd = 102106;
inline constexpr std::size_t kTableSpanSize = kTablesEnd - kTableSpanOffset;
// The length the game writes pilot files with.
inline constexpr std::uint64_t kGamePilotFileSize = 253754;

enum class MissionCategory : int {
  RebelTraining = 1,
  RebelMelee,
  RebelCombat,
  ImperialTraining,
  ImperialMelee,
  ImperialCombat
};

inline constexpr std::array<MissionCategory, kCategoryCount> kAllCategories = {
    MissionCategory::RebelTraining, MissionCategory::RebelMelee,
    MissionCategory::RebelCombat,   MissionCategory::ImperialTraining,
    MissionCategory::ImperialMelee, MissionCategory::ImperialCombat};

// "Rebel Training" … "Imperial Combat".
std::string_view DisplayName(MissionCategory category);
// Absolute file offset of the category's table.
std::uint32_t TableOffset(MissionCategory category);
// The missions the category's table holds: 100 for Training, 250 for Melee and Combat.
int MissionCount(MissionCategory category);
// Absolute file offset of mission `missionNumber` (1..MissionCount) of the category's table.
std::uint32_t RecordOffset(MissionCategory category, int missionNumber);

// One mission record: its 36 file bytes, as read.
struct MissionRecord {
  std::array<std::uint8_t, kMissionRecordSize> Bytes{};
  // Little-endian, whatever the host. Here, since a report reads them for every mission.
  std::int32_t Score() const {
    return static_cast<std::int32_t>(ReadLe32(Bytes.data() + kScoreOffsetInRecord));
  }
  std::uint32_t BestTime() const { return ReadLe32(Bytes.data() + kBestTimeOffsetInRecord); }
};

// The missions of one category; a record's number is its mission number. A Training table
// uses its first 100 records only.
struct MissionTable {
  std::array<MissionRecord, kMostMissions> Records{};
  // 1..kMostMissions
  MissionRecord& Mission(int number) { return Records.at(static_cast<std::size_t>(number - 1)); }
  const MissionRecord& Mission(int number) const {
    return Records.at(static_cast<std::size_t>(number - 1));
  }
};

// The in-memory copy of every field the program uses; all zero when constructed.
struct PilotRecord {
  std::array<std::uint8_t, kNameSize> Name{};
  std::uint8_t Rating = 0;
  std::array<MissionTable, kCategoryCount> Tables{};
  MissionTable& Table(MissionCategory category);
  const MissionTable& Table(MissionCategory category) const;
};

// Rating names; a rating byte is an index into them.
extern const std::array<std::string_view, 25> RatingNames;
// The name of `rating`, or none for 25..255.
std::optional<std::string_view> RatingName(std::uint8_t rating);
// The rating whose name `text` is, in any ASCII letter case; none for any other text.
std::optional<std::uint8_t> RatingNamed(std::string_view text);

// Reads name, rating and the six tables of `fileName` into `pilot`. Returns the count of
// failed steps, 0..6 (0: complete). Fields it could not read keep their earlier bytes, but
// for the missions past the end of a file that passes the end test, which read as empty.
// Never throws; the file is closed on return.
unsigned ReadPilotFile(const std::string& fileName, PilotRecord& pilot);
// The bytes a reader that only reads takes from a pilot file: from its start to the end of the
// last table.
inline constexpr std::size_t kPilotBytesNeeded = kTablesEnd;
static_assert(kPilotBytesNeeded >= kShortestCompletePilot);
// Fills `pilot` from the first `got` bytes of a pilot file as ReadPilotFile fills it from a
// file of that length (a longer file: from its first kPilotBytesNeeded bytes), and returns
// the count of failed steps ReadPilotFile gives for it.
unsigned DecodePilotStart(const std::uint8_t* bytes, std::size_t got, PilotRecord& pilot);
// Writes `name` at offset 0 and `rating` at 8998 of the existing file `fileName`, in place.
// Where the name changes and the byte after it (kNameThirteenthOffset) is not zero, that byte
// becomes zero with the name, so that the game shows no old 13th character after it; a name
// written unchanged keeps it. Returns the count of failed steps, 0..5. Never throws, never
// truncates.
unsigned WritePilotFields(const std::string& fileName,
                          const std::array<std::uint8_t, kNameSize>& name, std::uint8_t rating);
// The same through `file`, open for reading and writing, in place of opening the file by its
// name: its Open and Reopen steps fail only when `file` is not open. `file` stays open.
unsigned WritePilotFields(os::File& file, const std::array<std::uint8_t, kNameSize>& name,
                          std::uint8_t rating);

// True when `fileName` exists and can be opened for reading and writing, as both operations
// above need; the file is not changed.
bool CanOpenPilotFile(const std::string& fileName);

// The text shown for a stored name: its bytes up to the first zero byte.
std::string NameText(const std::array<std::uint8_t, kNameSize>& name);
// The stored bytes for an edited text: its first 12 characters, zero bytes after them.
std::array<std::uint8_t, kNameSize> NameBytes(std::string_view text);
// The rating box entry for a rating: 0..24, or -1 for none.
int RatingEntry(std::uint8_t rating);
// The rating byte for a rating box entry; -1 (no entry) gives 255.
std::uint8_t RatingFromEntry(int entry);
// The rating byte Save Pilot stores: the entry's rating when the box names one (0..24),
// otherwise `stored` unchanged, so that a rating the box cannot show is never lost.
std::uint8_t RatingToSave(int entry, std::uint8_t stored);

}  // namespace quorvex
