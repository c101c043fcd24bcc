#include "pilot/PilotFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "os/File.h"
#include "tests/support/ExpectedTexts.h"
#include "tests/support/PilotImage.h"
#include "tests/support/TestFiles.h"

namespace quorvex {
namespace {

using test::Bytes;
using test::FilledPilot;
using test::PilotImage;
using test::TempDir;

// Fills a record before a read, so that bytes the read left alone can be recognised.
constexpr std::uint8_t kEarlier = 0xEE;

// The same with a byte of its own for each field and table: a byte one table takes from
// another where the file ended shows.
PilotRecord EarlierPilot() {
  PilotRecord pilot = FilledPilot(0xE0);
  pilot.Rating = 0xE1;
  // The tables take 0xE2, 0xE3 and so on in their order, after 0xE1 for the rating.
  std::uint8_t fill = 0xE2;
  for (auto& table : pilot.Tables) {
    for (auto& record : table.Records) record.Bytes.fill(fill);
    ++fill;
  }
  return pilot;
}

// The missions the game keeps in a table: 100 Training, 250 Melee and 250 Combat.
int GamesMissions(MissionCategory category) {
  return category == MissionCategory::RebelTraining || category == MissionCategory::ImperialTraining
             ? 100
             : 250;
}

// Every field byte of `pilot` holds the file byte at its offset where the file reaches, and
// the byte `earlier` held beyond the end; but a `loaded` pilot's missions past the end are
// empty, so that it holds nothing of an earlier one.
void ExpectFieldsFrom(const Bytes& file, const PilotRecord& pilot, const PilotRecord& earlier,
                      bool loaded = false) {
  auto expected = [&](std::size_t offset, std::uint8_t before) {
    return offset < file.size() ? file[offset] : before;
  };
  auto expectedInTable = [&](std::size_t offset, std::uint8_t before) {
    return offset < file.size() ? file[offset] : loaded ? std::uint8_t{0} : before;
  };
  for (std::size_t i = 0; i < kNameSize; ++i) {
    ASSERT_EQ(pilot.Name[i], expected(kNameOffset + i, earlier.Name[i])) << "name byte " << i;
  }
  ASSERT_EQ(pilot.Rating, expected(kRatingOffset, earlier.Rating));
  for (const MissionCategory category : kAllCategories) {
    const int kept = GamesMissions(category);
    for (int number = 1; number <= kMostMissions; ++number) {
      const auto& bytes = pilot.Table(category).Mission(number).Bytes;
      const auto& before = earlier.Table(category).Mission(number).Bytes;
      for (std::size_t i = 0; i < kMissionRecordSize; ++i) {
        // Records past the game's count are no file bytes: they keep what they held.
        ASSERT_EQ(bytes[i], number > kept
                                ? before[i]
                                : expectedInTable(RecordOffset(category, number) + i, before[i]))
            << DisplayName(category) << " mission " << number << " byte " << i;
      }
    }
  }
}

void ExpectFieldsFrom(const Bytes& file, const PilotRecord& pilot, std::uint8_t earlier,
                      bool loaded = false) {
  ExpectFieldsFrom(file, pilot, FilledPilot(earlier), loaded);
}

TEST(PilotLayout, CategoriesAndRecordOffsets) {
  struct Case {
    MissionCategory category;
    std::string_view name;
    std::uint32_t offset;
    int missions;
  };
  const Case cases[] = {
      {MissionCategory::RebelTraining, "Rebel Training", 21078, 100},
      {MissionCategory::RebelMelee, "Rebel Melee", 24678, 250},
      {MissionCategory::RebelCombat, "Rebel Combat", 33678, 250},
      {MissionCategory::ImperialTraining, "Imperial Training", 80506, 100},
      {MissionCategory::ImperialMelee, "Imperial Melee", 84106, 250},
      {MissionCategory::ImperialCombat, "Imperial Combat", 93106, 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DisplayName(c.category), c.name);
    EXPECT_EQ(TableOffset(c.category), c.offset);
    EXPECT_EQ(MissionCount(c.category), c.missions);
    EXPECT_EQ(RecordOffset(c.category, 1), c.offset);
    EXPECT_EQ(RecordOffset(c.category, c.missions),
              c.offset + static_cast<std::uint32_t>(c.missions - 1) * 36);
  }
  // A side's tables lie end to end: no record is another's.
  EXPECT_EQ(RecordOffset(MissionCategory::RebelTraining, 100) + kMissionRecordSize,
            RecordOffset(MissionCategory::RebelMelee, 1));
  EXPECT_EQ(RecordOffset(MissionCategory::RebelMelee, 250) + kMissionRecordSize,
            RecordOffset(MissionCategory::RebelCombat, 1));
  EXPECT_EQ(RecordOffset(MissionCategory::ImperialCombat, 250) + kMissionRecordSize, 102106u);
}

TEST(PilotLayout, ScoreAndBestTimeAreLittleEndian) {
  MissionRecord record;
  // The other bytes are not zero, so a number read from a wrong place or too widely would show.
  for (std::size_t i = 0; i < record.Bytes.size(); ++i) record.Bytes[i] = 0x55;
  // The score takes bytes 8 to 11 and is signed, so all ones are -1. The best time takes bytes 12
  // to 15, lowest first, so the 1 in byte 14 counts 65536.
  record.Bytes[8] = record.Bytes[9] = record.Bytes[10] = record.Bytes[11] = 0xFF;
  record.Bytes[12] = 0x00;
  record.Bytes[13] = 0x00;
  record.Bytes[14] = 0x01;
  record.Bytes[15] = 0x00;
  EXPECT_EQ(record.Score(), -1);
  EXPECT_EQ(record.BestTime(), 65536u);
  record.Bytes[8] = 0x78;
  record.Bytes[9] = 0x56;
  record.Bytes[10] = 0x34;
  record.Bytes[11] = 0x12;
  EXPECT_EQ(record.Score(), 0x12345678);
}

TEST(PilotLayout, RatingNames) {
  for (int rating = 0; rating < 25; ++rating) {
    EXPECT_EQ(RatingName(static_cast<std::uint8_t>(rating)),
              test::kRatingNamesShown[static_cast<std::size_t>(rating)])
        << rating;
  }
  // The names end at 24, and a higher rating gives no value instead of reading past the list.
  EXPECT_EQ(RatingName(25), std::nullopt);
  EXPECT_EQ(RatingName(255), std::nullopt);
}

TEST(PilotConversions, NameText) {
  // A name may fill all twelve bytes with no zero byte to end it, and 0xE9 stays a single byte.
  const std::array<std::uint8_t, 12> full = {'A', 'B', 'C', 'D', 'E', 'F',
                                             'G', 'H', 'I', 'J', 'K', 0xE9};
  EXPECT_EQ(NameText(full), "ABCDEFGHIJK\xE9");
  const std::array<std::uint8_t, 12> cut = {'A', 'B', 'C', 'D', 0,   'x',
                                            'x', 'x', 'x', 'x', 'x', 'x'};
  EXPECT_EQ(NameText(cut), "ABCD");
  EXPECT_EQ(NameText({}), "");
  // Saving the shown text drops what lay after the zero byte.
  EXPECT_EQ(NameBytes(NameText(cut)),
            (std::array<std::uint8_t, 12>{'A', 'B', 'C', 'D', 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(PilotConversions, NameBytes) {
  EXPECT_EQ(NameBytes("ABCD"), (std::array<std::uint8_t, 12>{'A', 'B', 'C', 'D'}));
  EXPECT_EQ(NameBytes(""), (std::array<std::uint8_t, 12>{}));
  // Fifteen letters are cut to twelve, which leaves no room for a closing zero byte.
  EXPECT_EQ(
      NameBytes("ABCDEFGHIJKLMNO"),
      (std::array<std::uint8_t, 12>{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L'}));
}

TEST(PilotConversions, RatingEntries) {
  EXPECT_EQ(RatingEntry(0), 0);
  EXPECT_EQ(RatingEntry(24), 24);
  EXPECT_EQ(RatingEntry(25), -1);
  EXPECT_EQ(RatingEntry(30), -1);
  EXPECT_EQ(RatingEntry(255), -1);
  // This does not undo RatingEntry for ratings without a name: 30 gives the entry -1, and -1 comes
  // back as 255. RatingToSave takes the stored byte as well for that reason.
  EXPECT_EQ(RatingFromEntry(0), 0);
  EXPECT_EQ(RatingFromEntry(24), 24);
  EXPECT_EQ(RatingFromEntry(-1), 255);
}

// Save Pilot keeps the stored byte unless the box names an entry.
TEST(PilotConversions, RatingToSave) {
  struct Case {
    int entry;
    std::uint8_t stored;
    std::uint8_t saved;
  };
  // With no entry chosen, a stored 30 stays 30 and does not become 255. Entry 25 lies past the
  // last name and counts as none.
  const Case cases[] = {
      {0, 30, 0}, {24, 30, 24}, {-1, 30, 30}, {-1, 255, 255}, {-1, 7, 7}, {25, 9, 9}, {12, 12, 12},
  };
  for (const Case& c : cases) {
    // As an int the stored byte is printed as a number and not as a character.
    EXPECT_EQ(RatingToSave(c.entry, c.stored), c.saved) << c.entry << " over " << int{c.stored};
  }
}

struct ReadCase {
  const char* label;
  std::size_t length;
  // How many steps of the read must fail at this length.
  unsigned count;
};

// GoogleTest finds this function by its name and uses it to show the parameter; otherwise it would
// print the raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* out) {
  *out << c.label;
}

class ReadPilotFileLength : public testing::TestWithParam<ReadCase> {};

// The length table's pilot, cut to `length` bytes.
PilotImage LengthImage(std::size_t length) {
  PilotImage image(length, 7);
  // Mission 101 of Rebel Training is also mission 1 of Rebel Melee, so in the longer files these
  // values have to turn up in both tables.
  image.Name("Wedge").Rating(9).Mission(MissionCategory::RebelTraining, 101, 1234, 56);
  return image;
}

// Each length boundary fails the steps that need bytes the file does not have; what the file
// holds is read all the same and the rest keeps its earlier bytes.
TEST_P(ReadPilotFileLength, CountsFailedStepsAndKeepsEarlierBytes) {
  const ReadCase& c = GetParam();
  TempDir dir;
  const std::string path = dir.File("pilot.plt");
  const PilotImage image = LengthImage(c.length);
  image.WriteTo(path);
  // Another pilot read just before: none of its bytes may reach this one's record.
  const std::string other = dir.File("other.plt");
  PilotImage(kGamePilotFileSize, 8).WriteTo(other);
  PilotRecord otherPilot;
  ASSERT_EQ(ReadPilotFile(other, otherPilot), 0u);

  PilotRecord pilot = EarlierPilot();
  EXPECT_EQ(ReadPilotFile(path, pilot), c.count);
  ExpectFieldsFrom(image.Bytes(), pilot, EarlierPilot(), c.count == 0);
}

// A reader that only reads (one open for reading, one read of the bytes it needs) gives the
// same record and the same count as ReadPilotFile, for every length.
TEST_P(ReadPilotFileLength, AReadOnlyReadDecodesTheSame) {
  const ReadCase& c = GetParam();
  TempDir dir;
  const std::string path = dir.File("pilot.plt");
  const PilotImage image = LengthImage(c.length);
  image.WriteTo(path);
  test::MakeReadOnly(path);

  std::vector<std::uint8_t> bytes(kPilotBytesNeeded);
  std::size_t got = 0;
  ASSERT_FALSE(os::ReadStart(path, bytes.data(), bytes.size(), got).Failed());
  EXPECT_EQ(got, std::min(c.length, kPilotBytesNeeded));
  PilotRecord pilot = FilledPilot(kEarlier);
  EXPECT_EQ(DecodePilotStart(bytes.data(), got, pilot), c.count);
  ExpectFieldsFrom(image.Bytes(), pilot, kEarlier, c.count == 0);
  // And from bytes held nowhere else, as standard input gives them.
  PilotRecord fromMemory = FilledPilot(kEarlier);
  EXPECT_EQ(DecodePilotStart(image.Bytes().data(), image.Bytes().size(), fromMemory), c.count);
  ExpectFieldsFrom(image.Bytes(), fromMemory, kEarlier, c.count == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, ReadPilotFileLength,
    testing::Values(ReadCase{"empty", 0, 3}, ReadCase{"five", 5, 3}, ReadCase{"eleven", 11, 3},
                    ReadCase{"twelve", 12, 2}, ReadCase{"beforeRating", 8998, 2},
                    ReadCase{"withRating", 8999, 1}, ReadCase{"cutInTables", 50000, 1},
                    // Rebel Melee's mission 11 cut after 17 bytes.
                    ReadCase{"cutInARecord", 25055, 1},
                    // The end test's byte is the first of Imperial Combat's mission 151:
                    // a file that holds it loads, and the missions past its end keep theirs.
                    ReadCase{"beforeTheEndTestsByte", 98506, 1}, ReadCase{"oneByteMore", 98507, 0},
                    ReadCase{"cutInTheLastRecord", 102105, 0},
                    ReadCase{"endsWithTables", 102106, 0}, ReadCase{"gameSize", 253754, 0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ReadPilotFile, FullFileFillsEveryField) {
  TempDir dir;
  const std::string path = dir.File("ace.plt");
  PilotImage image;
  image.Name("Maarek Stele").Rating(24);
  image.Mission(MissionCategory::RebelMelee, 1, -5, 65536);
  image.Mission(MissionCategory::RebelTraining, 100, 7, 8);
  image.Mission(MissionCategory::RebelCombat, 250, 9, 10);
  image.Mission(MissionCategory::ImperialCombat, 250, 2147483647, 3599);
  image.WriteTo(path);

  PilotRecord pilot;
  ASSERT_EQ(ReadPilotFile(path, pilot), 0u);
  EXPECT_EQ(NameText(pilot.Name), "Maarek Stele");
  EXPECT_EQ(pilot.Rating, 24);
  const MissionRecord& melee1 = pilot.Table(MissionCategory::RebelMelee).Mission(1);
  EXPECT_EQ(melee1.Score(), -5);
  EXPECT_EQ(melee1.BestTime(), 65536u);
  EXPECT_EQ(pilot.Table(MissionCategory::RebelTraining).Mission(100).Score(), 7);
  EXPECT_EQ(pilot.Table(MissionCategory::RebelCombat).Mission(250).BestTime(), 10u);
  EXPECT_EQ(pilot.Table(MissionCategory::ImperialCombat).Mission(250).Score(), 2147483647);
  // No Training record past the 100th is read: none is another table's.
  const MissionRecord none;
  EXPECT_EQ(pilot.Table(MissionCategory::RebelTraining).Mission(101).Bytes, none.Bytes);
  EXPECT_EQ(pilot.Table(MissionCategory::ImperialTraining).Mission(150).Bytes, none.Bytes);
  ExpectFieldsFrom(image.Bytes(), pilot, 0);
}

TEST(ReadPilotFile, UnopenableFilesFailEveryStep) {
  TempDir dir;
  const std::string readOnly = dir.File("readonly.plt");
  const std::string folder = dir.File("folder.plt");
  PilotImage().WriteTo(readOnly);
  test::MakeReadOnly(readOnly);
  std::filesystem::create_directory(folder);

  // A process with superuser rights can open read-only files for writing all the same, which would
  // void that case. The object has to live through the loop, and the assertion below checks the
  // refusal first.
  test::FilePermissionsObeyed obeyed;
  ASSERT_FALSE(test::CanOpenForWriting(readOnly)) << "the read-only case would not test anything";
  for (const std::string& path : {dir.File("missing.plt"), readOnly, folder, std::string()}) {
    PilotRecord pilot = FilledPilot(kEarlier);
    // More than the 3 of an empty file, since here the opening fails too. The read-only file is
    // among them because ReadPilotFile does not accept a file it may not write, unlike
    // os::ReadStart.
    EXPECT_EQ(ReadPilotFile(path, pilot), 6u) << path;
    ExpectFieldsFrom({}, pilot, kEarlier);
  }
}

// The file after a save: the earlier bytes, grown to hold the rating, with the name and the
// rating in place, a 13th character after a changed name gone, and nothing else changed.
Bytes AfterSave(Bytes file, const std::array<std::uint8_t, 12>& name, std::uint8_t rating) {
  const bool changed = file.size() < 13 || !std::equal(name.begin(), name.end(), file.begin());
  if (changed && file.size() > 12) file[12] = 0;
  file.resize(std::max<std::size_t>(file.size(), kRatingOffset + 1), 0);
  std::copy(name.begin(), name.end(), file.begin() + kNameOffset);
  file[kRatingOffset] = rating;
  return file;
}

// The game's name field holds 14 bytes: a 13th character it wrote shows after a 12-character
// name written in its place unless it goes with the name it followed.
TEST(WritePilotFields, AThirteenthCharacterGoesWithTheNameItFollowed) {
  struct Case {
    const char* label;
    std::vector<std::uint8_t> start;
    const char* name;
    std::uint8_t expected12;
  };
  const std::vector<std::uint8_t> thirteen = {'A', 'B', 'C', 'D', 'E', 'F', 'G',
                                              'H', 'I', 'J', 'K', 'L', 'M', 0};
  const Case cases[] = {
      {"a new name of 12", thirteen, "Wedge Antill", 0},
      {"a new shorter name", thirteen, "Biggs", 0},
      {"the same 12 characters", thirteen, "ABCDEFGHIJKL", 'M'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    for (const bool held : {false, true}) {
      TempDir dir;
      const std::string path = dir.File("pilot.plt");
      PilotImage image;
      Bytes bytes = image.Bytes();
      std::copy(c.start.begin(), c.start.end(), bytes.begin());
      test::WriteBytes(path, bytes);
      if (held) {
        os::File file;
        ASSERT_FALSE(file.OpenExisting(path).Failed());
        EXPECT_EQ(WritePilotFields(file, NameBytes(c.name), 3), 0u);
      } else {
        EXPECT_EQ(WritePilotFields(path, NameBytes(c.name), 3), 0u);
      }
      const Bytes after = test::ReadBytes(path);
      EXPECT_EQ(after[12], c.expected12) << (held ? "held" : "by name");
      EXPECT_EQ(after[13], 0);
      EXPECT_EQ(after.size(), bytes.size());
    }
  }
  // A file that ends within the name has no 13th byte to clear.
  TempDir dir;
  const std::string path = dir.File("short.plt");
  test::WriteBytes(path, Bytes(12, 'x'));
  EXPECT_EQ(WritePilotFields(path, NameBytes("Biggs"), 3), 0u);
  EXPECT_EQ(test::ReadBytes(path), AfterSave(Bytes(12, 'x'), NameBytes("Biggs"), 3));
}

TEST(WritePilotFields, ChangesOnlyNameAndRating) {
  // 8998 bytes end just before the rating, so that file grows by one byte; 8999 is the first
  // length that already holds it.
  for (const std::size_t length : {std::size_t{0}, std::size_t{5}, std::size_t{8998},
                                   std::size_t{8999}, std::size_t{98507}, kGamePilotFileSize}) {
    TempDir dir;
    const std::string path = dir.File("pilot.plt");
    PilotImage image(length, 3);
    image.WriteTo(path);
    const auto name = NameBytes("Biggs");

    // Unlike a read, a save has no failed step on a file that is too short, not even on an empty
    // one.
    EXPECT_EQ(WritePilotFields(path, name, 17), 0u) << length;
    EXPECT_EQ(test::ReadBytes(path), AfterSave(image.Bytes(), name, 17)) << length;
  }
}

TEST(WritePilotFields, TwoSavesInARowBothSucceed) {
  TempDir dir;
  const std::string path = dir.File("pilot.plt");
  PilotImage image;
  image.WriteTo(path);
  EXPECT_EQ(WritePilotFields(path, NameBytes("First Name"), 3), 0u);
  // The second name is shorter, so its padding has to clear the "Name" left from the first. 255 is
  // no named rating but is stored as given.
  EXPECT_EQ(WritePilotFields(path, NameBytes("Second"), 255), 0u);
  EXPECT_EQ(test::ReadBytes(path), AfterSave(image.Bytes(), NameBytes("Second"), 255));

  PilotRecord pilot;
  ASSERT_EQ(ReadPilotFile(path, pilot), 0u);
  EXPECT_EQ(NameText(pilot.Name), "Second");
  EXPECT_EQ(pilot.Rating, 255);
}

TEST(WritePilotFields, UnwritableFilesFailAndStayUnchanged) {
  TempDir dir;
  const std::string readOnly = dir.File("readonly.plt");
  PilotImage image;
  image.WriteTo(readOnly);
  test::MakeReadOnly(readOnly);
  const std::string missing = dir.File("missing.plt");

  test::FilePermissionsObeyed obeyed;
  ASSERT_FALSE(test::CanOpenForWriting(readOnly)) << "the read-only case would not test anything";
  // Five steps fail when the file cannot be opened for writing, one fewer than in a read.
  EXPECT_EQ(WritePilotFields(readOnly, NameBytes("Nobody"), 1), 5u);
  EXPECT_EQ(test::ReadBytes(readOnly), image.Bytes());
  EXPECT_EQ(WritePilotFields(missing, NameBytes("Nobody"), 1), 5u);
  // A save works only on a file that is there; it must not create one.
  EXPECT_FALSE(test::Exists(missing));
  EXPECT_EQ(WritePilotFields("", NameBytes("Nobody"), 1), 5u);
}

TEST(PilotFileAccess, LeavesNoDescriptorOpen) {
  TempDir dir;
  const std::string good = dir.File("good.plt");
  const std::string shortFile = dir.File("short.plt");
  PilotImage().WriteTo(good);
  PilotImage(100).WriteTo(shortFile);
  // Counted after the two files are written, so only the calls in the loop can change it.
  const int before = test::OpenDescriptorCount();
  PilotRecord pilot;
  // The results are ignored, since only the descriptors matter. A call that kept one open on a
  // good, short or missing file would raise the count by 1000, or use up the process's limit.
  for (int i = 0; i < 1000; ++i) {
    ReadPilotFile(good, pilot);
    ReadPilotFile(shortFile, pilot);
    ReadPilotFile(dir.File("missing.plt"), pilot);
    WritePilotFields(good, NameBytes("Loop"), 1);
    WritePilotFields(dir.File("missing.plt"), NameBytes("Loop"), 1);
  }
  EXPECT_EQ(test::OpenDescriptorCount(), before);
}

}  // namespace
}  // namespace quorvex
