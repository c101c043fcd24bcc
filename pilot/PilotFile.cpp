#include "pilot/PilotFile.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "os/File.h"
#include "pilot/LittleEndian.h"
#include "text/Ascii.h"

namespace quorvex {
namespace {

struct CategoryInfo {
  std::string_view Name;
  std::uint32_t Offset;
  int Missions;
};

// Indexed by category number - 1.
constexpr std::array<CategoryInfo, kCategoryCount> kCategories = {{
    {"Rebel Training", kTableSpanOffset, kTrainingMissions},
    {"Rebel Melee", 24678, kMeleeMissions},
    {"Rebel Combat", 33678, kCombatMissions},
    {"Imperial Training", 80506, kTrainingMissions},
    {"Imperial Melee", 84106, kMeleeMissions},
    {"Imperial Combat", 93106, kCombatMissions},
}};

constexpr std::size_t TableSize(const CategoryInfo& info) {
  return kMissionRecordSize * static_cast<std::size_t>(info.Missions);
}

// Each side's tables lie end to end, and the last one ends where the span does.
static_assert(kCategories[0].Offset + TableSize(kCategories[0]) == kCategories[1].Offset);
static_assert(kCategories[1].Offset + TableSize(kCategories[1]) == kCategories[2].Offset);
static_assert(kCategories[3].Offset + TableSize(kCategories[3]) == kCategories[4].Offset);
static_assert(kCategories[4].Offset + TableSize(kCategories[4]) == kCategories[5].Offset);
static_assert(kCategories[5].Offset + TableSize(kCategories[5]) == kTablesEnd);
// The end test's byte lies within the last table, so its read tells whether the file goes on.
static_assert(kCategories[5].Offset <= kLastUsedByteEnd && kLastUsedByteEnd < kTablesEnd);

const CategoryInfo& Info(MissionCategory category) {
  return kCategories.at(static_cast<std::size_t>(category) - 1);
}

// The "Read n bytes" step: fails when the file is not open or ends early; what was read is
// stored all the same.
bool ReadStep(os::File& file, std::uint8_t* dest, std::size_t size) {
  if (!file.IsOpen()) return false;
  return file.Read(dest, size).Count == size;
}

bool WriteStep(os::File& file, const std::uint8_t* src, std::size_t size) {
  if (!file.IsOpen()) return false;
  return file.Write(src, size).Count == size;
}

bool SeekStep(os::File& file, std::uint64_t position) {
  return file.IsOpen() && !file.Seek(position).Failed();
}

// The "Reopen" step: on a failed open the file is left closed.
bool ReopenStep(os::File& file, const std::string& fileName) {
  const bool closed = !file.Close().Failed();
  const bool opened = !file.OpenExisting(fileName).Failed();
  return closed && opened;
}

// The "Write the 12 name bytes" step, at position 0: where the name changes, a 13th character
// after it goes with the old name.
bool WriteNameStep(os::File& file, const std::array<std::uint8_t, kNameSize>& name) {
  if (!file.IsOpen()) return false;
  std::array<std::uint8_t, kNameSize + 1> bytes{};
  const bool read = !file.Seek(kNameOffset).Failed() &&
                    file.Read(bytes.data(), bytes.size()).Count == bytes.size();
  const bool changes = !std::equal(name.begin(), name.end(), bytes.begin());
  const bool cut = read && changes && bytes[kNameSize] != 0;
  std::copy(name.begin(), name.end(), bytes.begin());
  bytes[kNameSize] = 0;
  if (file.Seek(kNameOffset).Failed()) return false;
  return WriteStep(file, bytes.data(), cut ? bytes.size() : kNameSize);
}

// Steps 2 to 5 of WritePilotFields; `reopen` is step 3.
unsigned WriteFieldSteps(os::File& file, const std::array<std::uint8_t, kNameSize>& name,
                         std::uint8_t rating, const std::function<bool()>& reopen) {
  unsigned failed = 0;
  if (!WriteNameStep(file, name)) ++failed;
  if (!reopen()) ++failed;
  if (!SeekStep(file, kRatingOffset)) ++failed;
  if (!WriteStep(file, &rating, 1)) ++failed;
  return failed;
}

// A table's records from the span buffer, of which `got` bytes were read: a record the end
// of the file cuts keeps its earlier bytes past the end, as when reading it alone.
void TableFromSpan(const std::uint8_t* span, std::size_t got, const CategoryInfo& info,
                   MissionTable& table) {
  const std::size_t start = info.Offset - kTableSpanOffset;
  if (got <= start) return;
  const std::size_t available = std::min(TableSize(info), got - start);
  const std::size_t whole = available / kMissionRecordSize;
  const std::uint8_t* from = span + start;
  // A copy of a size known here compiles to a few moves; 1,200 records make it count.
  for (std::size_t i = 0; i < whole; ++i, from += kMissionRecordSize) {
    std::memcpy(table.Records[i].Bytes.data(), from, kMissionRecordSize);
  }
  if (const std::size_t cut = available % kMissionRecordSize; cut > 0) {
    std::memcpy(table.Records[whole].Bytes.data(), from, cut);
  }
}

// A table's records lie one after another with nothing between: its bytes are the file's.
static_assert(sizeof(MissionRecord) == kMissionRecordSize);
static_assert(sizeof(MissionTable) == kMissionRecordSize * kMostMissions);

std::uint8_t* BytesOf(MissionTable& table) {
  return reinterpret_cast<std::uint8_t*>(&table);
}

// A file that passes the end test but ends within the last table: the missions past its end
// read as empty, so that a pilot loaded without failure holds nothing of the one before.
void ClearPastTheEnd(PilotRecord& pilot, std::uint64_t end) {
  if (end <= kLastUsedByteEnd || end >= kTablesEnd) return;
  for (const MissionCategory category : kAllCategories) {
    const CategoryInfo& info = Info(category);
    const std::uint64_t tableEnd = info.Offset + TableSize(info);
    if (end >= tableEnd) continue;
    const std::size_t from = end > info.Offset ? static_cast<std::size_t>(end - info.Offset) : 0;
    std::memset(BytesOf(pilot.Table(category)) + from, 0, TableSize(info) - from);
  }
}

// Between tables closer than this, one read takes the bytes between as well; farther apart,
// a second read costs less than the bytes between.
constexpr std::size_t kGapWorthASecondRead = 16 * 1024;
// Bytes read between tables are kept nowhere: all share one scratch.
constexpr std::size_t kScratchSize = kGapWorthASecondRead;

// The table reads and the end test: the file read straight into the tables, one read for each
// run of tables that lie close together (a side's three). The end test asks whether the byte
// at kLastUsedByteEnd was read: the file goes on past it. What the end of a short file cuts
// keeps its earlier bytes.
bool ReadTablesAndTestEnd(os::File& file, PilotRecord& pilot) {
  thread_local std::array<std::uint8_t, kScratchSize> scratch;
  std::array<os::Piece, 2 * kCategoryCount> pieces;
  std::size_t pieceCount = 0;
  std::uint32_t runStart = TableOffset(kAllCategories.front());
  std::uint32_t runEnd = runStart;
  std::uint64_t reached = 0;  // one past the last byte read

  // Reads the run gathered so far; false when the file ended (or failed) within it.
  auto readRun = [&]() {
    if (!SeekStep(file, runStart)) return false;
    const std::size_t got = file.ReadScattered(pieces.data(), pieceCount).Count;
    pieceCount = 0;
    if (got > 0) reached = runStart + got;
    return got == runEnd - runStart;
  };

  for (const MissionCategory category : kAllCategories) {
    const CategoryInfo& info = Info(category);
    if (info.Offset > runEnd) {
      const std::size_t gap = info.Offset - runEnd;
      if (gap > kGapWorthASecondRead) {
        // The file ended within this run: the tables after it keep their earlier bytes.
        if (!readRun()) break;
        runStart = info.Offset;
      } else {
        pieces[pieceCount++] = {scratch.data(), gap};
      }
    }
    pieces[pieceCount++] = {BytesOf(pilot.Table(category)), TableSize(info)};
    runEnd = info.Offset + static_cast<std::uint32_t>(TableSize(info));
  }
  if (pieceCount > 0) (void)readRun();
  ClearPastTheEnd(pilot, reached);
  return reached <= kLastUsedByteEnd;
}

}  // namespace

std::string_view DisplayName(MissionCategory category) {
  return Info(category).Name;
}

std::uint32_t TableOffset(MissionCategory category) {
  return Info(category).Offset;
}

int MissionCount(MissionCategory category) {
  return Info(category).Missions;
}

std::uint32_t RecordOffset(MissionCategory category, int missionNumber) {
  return TableOffset(category) + static_cast<std::uint32_t>(kMissionRecordSize) *
                                     static_cast<std::uint32_t>(missionNumber - 1);
}

MissionTable& PilotRecord::Table(MissionCategory category) {
  return Tables.at(static_cast<std::size_t>(category) - 1);
}

const MissionTable& PilotRecord::Table(MissionCategory category) const {
  return Tables.at(static_cast<std::size_t>(category) - 1);
}

const std::array<std::string_view, 25> RatingNames = {
    "Target Drone",      "Ground Crew",       "Trainee",           "Flight Cadet",
    "Officer 4th Class", "Officer 3rd Class", "Officer 2nd Class", "Officer 1st Class",
    "Veteran 4th Grade", "Veteran 3rd Grade", "Veteran 2nd Grade", "Veteran 1st Grade",
    "Ace 4th Level",     "Ace 3rd Level",     "Ace 2nd Level",     "Ace 1st Level",
    "Top Ace 4th Order", "Top Ace 3rd Order", "Top Ace 2nd Order", "Top Ace 1st Order",
    "Jedi 4th Degree",   "Jedi 3rd Degree",   "Jedi 2nd Degree",   "Jedi 1st Degree",
    "Jedi Master",
};

std::optional<std::string_view> RatingName(std::uint8_t rating) {
  if (rating >= RatingNames.size()) return std::nullopt;
  return RatingNames[rating];
}

std::optional<std::uint8_t> RatingNamed(std::string_view text) {
  for (std::size_t i = 0; i < RatingNames.size(); ++i) {
    if (SameAsciiLetters(RatingNames[i], text)) return static_cast<std::uint8_t>(i);
  }
  return std::nullopt;
}

unsigned ReadPilotFile(const std::string& fileName, PilotRecord& pilot) {
  // Every step runs whatever the earlier ones gave; each failure adds one.
  unsigned failed = 0;
  os::File file;
  if (file.OpenExisting(fileName).Failed()) ++failed;
  if (!ReadStep(file, pilot.Name.data(), kNameSize)) ++failed;
  if (!ReopenStep(file, fileName)) ++failed;
  if (!SeekStep(file, kRatingOffset)) ++failed;
  if (!ReadStep(file, &pilot.Rating, 1)) ++failed;
  if (!ReopenStep(file, fileName)) return failed + 1;
  // The table reads are not counted one by one: the end test stands for all of them.
  if (ReadTablesAndTestEnd(file, pilot)) ++failed;
  return failed;
}

unsigned DecodePilotStart(const std::uint8_t* bytes, std::size_t got, PilotRecord& pilot) {
  got = std::min(got, kPilotBytesNeeded);
  // The same steps as ReadPilotFile's, each taking what lies within the file.
  unsigned failed = 0;
  if (got > 0) std::memcpy(pilot.Name.data(), bytes, std::min(got, kNameSize));
  if (got < kNameSize) ++failed;
  if (got > kRatingOffset) {
    pilot.Rating = bytes[kRatingOffset];
  } else {
    ++failed;
  }
  const std::size_t spanGot = got > kTableSpanOffset ? got - kTableSpanOffset : 0;
  for (const MissionCategory category : kAllCategories) {
    if (spanGot == 0) break;
    TableFromSpan(bytes + kTableSpanOffset, spanGot, Info(category), pilot.Table(category));
  }
  ClearPastTheEnd(pilot, got);
  if (got <= kLastUsedByteEnd) ++failed;
  return failed;
}

unsigned WritePilotFields(const std::string& fileName,
                          const std::array<std::uint8_t, kNameSize>& name, std::uint8_t rating) {
  os::File file;
  const unsigned failed = file.OpenExisting(fileName).Failed() ? 1 : 0;
  return failed + WriteFieldSteps(file, name, rating, [&] { return ReopenStep(file, fileName); });
}

unsigned WritePilotFields(os::File& file, const std::array<std::uint8_t, kNameSize>& name,
                          std::uint8_t rating) {
  const unsigned failed = file.IsOpen() ? 0 : 1;
  return failed + WriteFieldSteps(file, name, rating, [&] { return file.IsOpen(); });
}

bool CanOpenPilotFile(const std::string& fileName) {
  os::File file;
  return !file.OpenExisting(fileName).Failed();
}

std::string NameText(const std::array<std::uint8_t, kNameSize>& name) {
  std::string text;
  for (const std::uint8_t byte : name) {
    if (byte == 0) break;
    text.push_back(static_cast<char>(byte));
  }
  return text;
}

std::array<std::uint8_t, kNameSize> NameBytes(std::string_view text) {
  std::array<std::uint8_t, kNameSize> bytes{};
  for (std::size_t i = 0; i < bytes.size() && i < text.size(); ++i) {
    bytes[i] = static_cast<std::uint8_t>(text[i]);
  }
  return bytes;
}

int RatingEntry(std::uint8_t rating) {
  return rating < RatingNames.size() ? static_cast<int>(rating) : -1;
}

std::uint8_t RatingFromEntry(int entry) {
  // The low byte of the entry, so "no entry" (-1) is stored as 255.
  return static_cast<std::uint8_t>(entry & 0xFF);
}

std::uint8_t RatingToSave(int entry, std::uint8_t stored) {
  const bool named = entry >= 0 && entry < static_cast<int>(RatingNames.size());
  return named ? RatingFromEntry(entry) : stored;
}

}  // namespace quorvex
