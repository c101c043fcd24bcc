// The floor of `quorvex-cli review --format csv`: the same bytes made with the least work any
// program needs. Per file one open, one read of the whole file, one close; its two digests
// (the bytes, and the bytes without the names) from libcrypto; the row's counts taken straight
// from the bytes and written into a 64 KiB buffer written whenever it fills. The sums the game
// keeps are checked on the raw integers; only a file they fail for is decoded whole, for the
// words that name the sum.
//   review_floor csv OUT FILE...          review FILE... --format csv --output OUT
//   review_floor pilots FOLDER COUNT [--sparse]
//                                         writes COUNT pilots of a club's battle, distinct but
//                                         for a renamed and an identical copy in each hundred
#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bench/FloorOutput.h"
#include "pilot/Career.h"
#include "pilot/LittleEndian.h"
#include "pilot/PilotFile.h"
#include "pilot/Review.h"
#include "tests/support/CareerImage.h"
#include "text/Windows1252.h"

namespace {

using namespace quorvex::floor;

namespace at = quorvex::test::at;
using quorvex::kAllCategories;
using quorvex::MissionCategory;

constexpr std::size_t kFileSize = quorvex::kCareerFileSize;
// A mission record's size in bytes. The code reads four-byte integers from it: times flown at 0,
// completions at 4, best score at 12; the best time that WritePilots sets is at 16.
constexpr std::size_t kRecordSize = 36;
// 4824 bytes of statistics make 1206 integers. SumsHold walks the lifetime block and each side's
// block in step by this count.
constexpr std::size_t kBlockInts = 4824 / 4;
// This and the next three are offsets within the lifetime block, not the file. Each starts a table
// with one row per kind: the last takes 3 * 25 * 4 = 300 bytes from 4452 and ends at 4752, inside
// the block's 4824.
constexpr std::size_t kKillsOnPlayers = 3228;
constexpr std::size_t kLostToCollisions = 4416;
constexpr std::size_t kLostToMines = 4440;
constexpr std::size_t kKilledByPlayers = 4452;

// The file under review. Row refills it for each path, and Int, Flags and SumsHold read it from
// here, so they speak only of the file read last. The extra byte lets one read tell a longer file
// from one of the right size.
std::uint8_t fileBytes[kFileSize + 1];

// An ASCII path goes out with no conversion; the first byte of 0x80 or above sends the whole path
// through ValidUtf8 instead.
void PathField(std::string_view path) {
  for (const char c : path) {
    if (static_cast<unsigned char>(c) >= 0x80) return CsvField(quorvex::ValidUtf8(path));
  }
  CsvField(path);
}

// The offset counts from the file's start and is not checked against its size, so callers must
// keep within kFileSize.
std::int32_t Int(std::size_t offset) {
  return static_cast<std::int32_t>(quorvex::ReadLe32(fileBytes + offset));
}
std::size_t Side(int side) {
  return at::SideRecord(static_cast<quorvex::Side>(side));
}
// A category's mission table and its records.
std::size_t Table(MissionCategory category, int& count) {
  // Categories count from 1, three to a side: number 5 gives c = 4, which is side 1 and the second
  // of its mission tables.
  const int c = static_cast<int>(category) - 1;
  count = quorvex::MissionCount(category);
  return Side(c / 3) + at::kSideMissions[c % 3];
}

// Whether every sum the game keeps holds, on the raw integers.
bool SumsHold() {
  // The sums are 64-bit, so adding many 32-bit values cannot wrap round and match a total by
  // accident.
  std::int64_t sideScores = 0;
  std::int64_t sideFlown = 0;
  for (int s = 0; s < 4; ++s) {
    sideScores += Int(Side(s) + at::kSideScore);
    sideFlown += Int(Side(s) + at::kSideFlown);
  }
  std::int64_t recordFlown = 0;
  for (const MissionCategory category : kAllCategories) {
    int count = 0;
    const std::size_t table = Table(category, count);
    for (int i = 0; i < count; ++i)
      recordFlown += Int(table + kRecordSize * static_cast<std::size_t>(i));
  }
  std::int64_t kindScores = 0;
  // The first three integers of the lifetime block are the scores by kind, and must add up to the
  // same total as the four sides' scores.
  for (int k = 0; k < 3; ++k) kindScores += Int(at::kLifetime + 4 * static_cast<std::size_t>(k));
  const std::int32_t total = Int(at::kTotalScore);
  const std::int32_t flown = Int(at::kMissionsFlown);
  if (sideScores != total || kindScores != total || sideFlown != flown || recordFlown != flown) {
    return false;
  }
  // Each lifetime integer must equal the sum of the four sides' integers at the same place in
  // their blocks. The first that differs settles the answer.
  for (std::size_t i = 0; i < kBlockInts; ++i) {
    std::int64_t added = 0;
    for (int s = 0; s < 4; ++s) added += Int(Side(s) + at::kSideStatistics + 4 * i);
    if (added != Int(at::kLifetime + 4 * i)) return false;
  }
  // Adds up one kind's row in a lifetime table laid out kind after kind. With 88 entries a row,
  // kind 2 starts at integer 176 of the table, 704 bytes in. A count of 1 reads a single figure
  // per kind.
  auto sum = [](std::size_t table, int kind, std::size_t count) {
    std::int64_t total = 0;
    for (std::size_t i = 0; i < count; ++i) {
      total += Int(at::kLifetime + table + 4 * (static_cast<std::size_t>(kind) * count + i));
    }
    return total;
  };
  for (int k = 0; k < 3; ++k) {
    const std::int64_t kills = sum(at::kKills, k, 1);
    // Three sums for each kind: kills by craft make the kills; kills by skill and kills on players
    // together make them too; and losses to players, skills, collisions, starships and mines make
    // the craft lost.
    if (sum(at::kKillsByCraft, k, 88) != kills ||
        sum(at::kKillsBySkill, k, 6) + sum(kKillsOnPlayers, k, 25) != kills ||
        sum(kKilledByPlayers, k, 25) + sum(at::kKilledBySkill, k, 6) +
                sum(kLostToCollisions, k, 1) + sum(at::kLostToStarships, k, 1) +
                sum(kLostToMines, k, 1) !=
            sum(at::kCraftLost, k, 1)) {
      return false;
    }
  }
  return true;
}

// Appends the names as a phrase: three give "A, B and C", two give "A and B", one stands alone.
void Joined(const std::vector<std::string>& names, std::string& into) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) into += i + 1 == names.size() ? " and " : ", ";
    into += names[i];
  }
}

// The flags, as the review words them; the sums' words from the decoder, when they fail.
std::string Flags(std::array<int, 6>& flownIn, std::int64_t& bestScores) {
  std::vector<std::string> categories;
  std::vector<std::string> again;
  std::string moreThanOnce;
  std::string notCompleted;
  bestScores = 0;
  for (std::size_t c = 0; c < kAllCategories.size(); ++c) {
    int count = 0;
    const std::size_t table = Table(kAllCategories[c], count);
    flownIn[c] = 0;
    for (int i = 0; i < count; ++i) {
      const std::size_t record = table + kRecordSize * static_cast<std::size_t>(i);
      const std::int32_t flown = Int(record);
      // A mission never flown adds nothing, not even its best score, to the figures below.
      if (flown == 0) continue;
      // Counts missions, not flights: one flown three times adds 1 here and a "flown 3 times" flag
      // below.
      ++flownIn[c];
      bestScores += Int(record + 12);
      const std::string name =
          std::string(quorvex::DisplayName(kAllCategories[c])) + " " + std::to_string(i + 1);
      if (flown > 1) {
        again.push_back(name);
        moreThanOnce += "; " + name + " flown " + std::to_string(flown) + " times";
      }
      if (Int(record + 4) == 0) notCompleted += "; " + name + " flown and not completed";
    }
    if (flownIn[c] > 0) categories.emplace_back(quorvex::DisplayName(kAllCategories[c]));
  }
  std::string flags;
  if (categories.size() > 1) {
    flags += "; missions flown in " + std::to_string(categories.size()) + " categories: ";
    Joined(categories, flags);
  }
  // These were gathered apart in the loop so that all repeats come before all uncompleted
  // missions, whatever the mission order.
  flags += moreThanOnce + notCompleted;
  std::int64_t friendly = 0;
  for (int k = 0; k < 3; ++k)
    friendly += Int(at::kLifetime + at::kFriendlyKills + 4 * static_cast<std::size_t>(k));
  if (friendly > 0) flags += "; friendly craft killed: " + std::to_string(friendly);
  if (!SumsHold()) {
    const quorvex::CareerRead read = quorvex::DecodeCareer(fileBytes, kFileSize);
    for (const quorvex::ReviewFlag& flag : quorvex::ReviewCareer(*read.Pilot).Flags) {
      // Only this kind is taken from the decoder's review; the other flags here are worded from
      // the raw bytes.
      if (flag.Kind == quorvex::FlagKind::DoesNotAddUp) flags += "; " + flag.Words;
    }
  }
  const std::int32_t total = Int(at::kTotalScore);
  // With best scores of 300 and 200 and a total of 700, the flag gives 700 and 500, then names the
  // missions flown more than once, if there are any.
  if (bestScores != total) {
    flags += "; the total score " + std::to_string(total) + " is not the sum of the best scores, " +
             std::to_string(bestScores);
    if (!again.empty()) {
      flags += " (flown more than once: ";
      Joined(again, flags);
      flags += ")";
    }
  }
  // Every flag was added with "; " before it, so the first two characters are dropped. No flags
  // give an empty field.
  return flags.empty() ? flags : flags.substr(2);
}

// SHA-256 of the two pieces as if they lay end to end, so the blanked head can be hashed with the
// untouched rest without copying the file. `digest` must have room for 32 bytes. The context is
// freed whether or not a step failed.
bool Digest(const std::uint8_t* head, std::size_t headSize, const std::uint8_t* rest,
            std::size_t restSize, unsigned char* digest) {
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  unsigned int length = 0;
  const bool done = EVP_DigestInit_ex(context, EVP_sha256(), nullptr) == 1 &&
                    EVP_DigestUpdate(context, head, headSize) == 1 &&
                    EVP_DigestUpdate(context, rest, restSize) == 1 &&
                    EVP_DigestFinal_ex(context, digest, &length) == 1;
  EVP_MD_CTX_free(context);
  return done;
}

// Whole-file digest to the first path that had it. The paths here and in First are pointers into
// argv, which lasts as long as the program.
std::unordered_map<std::string, const char*> byBytes;
// The first file seen with a given digest without names. Bytes is its whole-file digest, which
// tells a renamed copy from an identical one.
struct First {
  const char* File;
  std::string Bytes;
};
std::unordered_map<std::string, First> byUnnamed;

// Reads, digests and flags a file before putting out any of its row, so a file that fails leaves
// no partial row in the buffer.
bool Row(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const ssize_t got = ::read(fd, fileBytes, sizeof fileBytes);
  ::close(fd);
  if (got != static_cast<ssize_t>(kFileSize)) return false;

  unsigned char whole[32];
  unsigned char unnamed[32];
  std::uint8_t head[quorvex::kNamesEnd];
  std::memcpy(head, fileBytes, sizeof head);
  quorvex::BlankNames(head, sizeof head);
  if (!Digest(fileBytes, 0, fileBytes, kFileSize, whole) ||
      !Digest(head, sizeof head, fileBytes + sizeof head, kFileSize - sizeof head, unnamed)) {
    return false;
  }
  const std::string bytesKey(reinterpret_cast<const char*>(whole), 32);
  const std::string unnamedKey(reinterpret_cast<const char*>(unnamed), 32);
  // emplace keeps an entry that is already there, so on a repeat `fresh` or `first` is false and
  // the iterator leads to the earliest file.
  const auto [same, fresh] = byBytes.emplace(bytesKey, path);
  const auto [group, first] = byUnnamed.emplace(unnamedKey, First{path, bytesKey});

  std::array<int, 6> flownIn{};
  std::int64_t bestScores = 0;
  // Must run before the columns are written: it fills flownIn and bestScores as well as returning
  // the flags.
  const std::string flags = Flags(flownIn, bestScores);
  PathField(path);
  Put(',');
  std::string name;
  // A name that fills all 14 bytes has no zero to end it, so the count stops the loop as well.
  for (std::size_t i = 0; i < 14 && fileBytes[i] != 0; ++i) name += static_cast<char>(fileBytes[i]);
  CsvField(quorvex::Windows1252ToUtf8(name));
  Put(',');
  Number(Int(at::kRating));
  for (const int flown : flownIn) {
    Put(',');
    Number(flown);
  }
  Put(',');
  Number(bestScores);
  Put(',');
  Number(Int(at::kTotalScore));
  Put(',');
  CsvField(flags);
  Put(',');
  static constexpr char kHex[] = "0123456789abcdef";
  for (const unsigned char b : whole) {
    Put(kHex[b >> 4]);
    Put(kHex[b & 0xF]);
  }
  Put(',');
  if (!fresh) PathField(same->second);
  Put(',');
  // An identical copy of the group's first file is named only in copy_of. Given A, then B as A
  // renamed, then C the same as B, C's row names B as its original and A as the file it renames.
  if (!first && group->second.Bytes != bytesKey) PathField(group->second.File);
  Put("\r\n");
  return true;
}

// The pilots of a club's battle: each its own name and best time, but for a renamed copy of
// the one before at 49 in each hundred and an identical copy at 99. Sparse, the blocks of
// zeros left as holes, when many must fit on a disk.
int WritePilots(const std::string& folder, int count, bool sparse) {
  quorvex::test::CareerImage pilot = quorvex::test::ClubBattlePilot();
  const std::size_t bestTime = at::SideRecord(quorvex::Side::Imperial) + at::kSideMissions[0] + 16;
  constexpr std::size_t kBlock = 4096;
  char name[24];
  for (int i = 0; i < count; ++i) {
    // The same image is changed from pilot to pilot, so what is skipped carries over: number 49
    // gets a new name over 48's best time, and number 99 keeps both of 98's.
    if (i % 100 != 99) {
      std::snprintf(name, sizeof name, "Pilot %05d", i);
      pilot.Text(at::kName, 14, name);
    }
    if (i % 100 != 49 && i % 100 != 99) pilot.Int(bestTime, 300 + i);
    // Adding 100000 and dropping the first digit pads with zeros: 7 becomes p00007.plt.
    const std::string path = folder + "/p" + std::to_string(100000 + i).substr(1) + ".plt";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return 1;
    const quorvex::test::Bytes& bytes = pilot.Bytes();
    // Sets the full length first, so that skipped blocks read back as zeros and a file ending in
    // them is not short.
    bool written = ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
    for (std::size_t at = 0; written && at < bytes.size(); at += kBlock) {
      const std::size_t size = std::min(kBlock, bytes.size() - at);
      const bool zeros = std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                     bytes.begin() + static_cast<std::ptrdiff_t>(at + size),
                                     [](std::uint8_t b) { return b == 0; });
      if (sparse && zeros) continue;
      written = ::pwrite(fd, bytes.data() + at, size, static_cast<off_t>(at)) ==
                static_cast<ssize_t>(size);
    }
    // close comes first in the test so that the descriptor is released even after a failed write.
    if (::close(fd) != 0 || !written) return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  if ((argc == 4 || argc == 5) && std::string_view(argv[1]) == "pilots") {
    return WritePilots(argv[2], std::atoi(argv[3]),
                       argc == 5 && std::string_view(argv[4]) == "--sparse");
  }
  if (argc < 4 || std::string_view(argv[1]) != "csv") {
    std::fprintf(stderr, "usage: review_floor csv OUT FILE... | pilots FOLDER COUNT [--sparse]\n");
    return 2;
  }
  out = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (out < 0) return 1;
  // The columns must stay in the order in which Row puts them.
  Put("file,name,rating,rebel_training,rebel_melee,rebel_combat,imperial_training,imperial_melee,"
      "imperial_combat,best_scores,total,flags,sha256,copy_of,renamed_copy_of\r\n");
  for (int i = 3; i < argc; ++i) {
    if (!Row(argv[i])) return 1;
    // Checked between rows, so a row starts with less than one chunk in use and has the buffer's
    // other seven to itself.
    if (used >= kWriteChunk && !Flush()) return 1;
  }
  // Writes what is left below a full chunk. Success also needs close to succeed, since a write
  // error may be reported only there.
  return Flush() && ::close(out) == 0 ? 0 : 1;
}
