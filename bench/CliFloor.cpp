// The floor of `quorvex-cli report FILE... --format csv --output OUT`: the same bytes made
// with the least work any program needs. Per file one open, one read of the 98,507 bytes the
// fields lie in, one close; the rows formatted with std::to_chars into a 64 KiB buffer that
// is written whenever it fills, so that each file's rows go out as it is read.
//   cli_floor OUT FILE...                  the floor
//   cli_floor --forced-reads OUT FILE...   the same, but reading each file with the sequence
//                                          the pilot-file steps force: three opens, the name,
//                                          the rating, the six tables, the end test
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "pilot/LittleEndian.h"
#include "pilot/PilotFile.h"
#include "pilot/Windows1252.h"

namespace {

constexpr std::size_t kFieldsEnd = quorvex::kLastUsedByteEnd + 1;  // the end test's byte too
constexpr std::size_t kWriteChunk = 64 * 1024;
constexpr std::string_view kTokens[] = {"rebel-training",    "rebel-melee",    "rebel-combat",
                                        "imperial-training", "imperial-melee", "imperial-combat"};

// Page-aligned, like the library's buffers, so that both read at the same speed.
alignas(4096) std::uint8_t fileBytes[kFieldsEnd];

void Number(std::string& out, long long value) {
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, static_cast<std::size_t>(end - digits));
}

void CsvField(std::string& out, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += field;
    return;
  }
  out += '"';
  for (const char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

bool ReadFloor(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const ssize_t got = ::read(fd, fileBytes, kFieldsEnd);
  ::close(fd);
  return got == static_cast<ssize_t>(kFieldsEnd);
}

// The steps' own sequence at its cheapest: the name after the first open, the rating after
// the second, the six tables and the length after the third.
bool ReadForced(const char* path) {
  int fd = ::open(path, O_RDWR | O_CLOEXEC);
  bool whole = ::pread(fd, fileBytes, quorvex::kNameSize, 0) == quorvex::kNameSize;
  ::close(fd);
  fd = ::open(path, O_RDWR | O_CLOEXEC);
  whole &= ::pread(fd, fileBytes + quorvex::kRatingOffset, 1, quorvex::kRatingOffset) == 1;
  ::close(fd);
  fd = ::open(path, O_RDWR | O_CLOEXEC);
  for (const quorvex::MissionCategory category : quorvex::kAllCategories) {
    const std::uint32_t offset = quorvex::TableOffset(category);
    whole &= ::pread(fd, fileBytes + offset, quorvex::kMissionTableSize, offset) ==
             static_cast<ssize_t>(quorvex::kMissionTableSize);
  }
  struct stat info {};
  ::fstat(fd, &info);
  ::close(fd);
  return whole && static_cast<std::uint64_t>(info.st_size) > quorvex::kLastUsedByteEnd;
}

void Rows(std::string& out, const char* path) {
  std::size_t nameLength = 0;
  while (nameLength < quorvex::kNameSize && fileBytes[nameLength] != 0) ++nameLength;
  std::string prefix;
  CsvField(prefix, path);
  prefix += ',';
  CsvField(prefix, quorvex::Windows1252ToUtf8(
                       std::string_view(reinterpret_cast<const char*>(fileBytes), nameLength)));
  prefix += ',';
  for (int c = 0; c < quorvex::kCategoryCount; ++c) {
    const std::uint32_t table = quorvex::TableOffset(quorvex::kAllCategories[c]);
    for (int number = 1; number <= quorvex::kMissionsPerTable; ++number) {
      const std::uint8_t* record =
          fileBytes + table + quorvex::kMissionRecordSize * static_cast<std::size_t>(number - 1);
      const auto score =
          static_cast<std::int32_t>(quorvex::ReadLe32(record + quorvex::kScoreOffsetInRecord));
      const auto seconds = static_cast<std::int16_t>(
          quorvex::ReadLe32(record + quorvex::kBestTimeOffsetInRecord) & 0xFFFF);
      out += prefix;
      out += kTokens[c];
      out += ',';
      Number(out, number);
      out += ',';
      Number(out, score);
      out += ',';
      Number(out, seconds);
      out += ',';
      Number(out, seconds > 59 ? seconds / 60 : 0);
      out += ':';
      const int rest = seconds > 59 ? seconds % 60 : seconds;
      if (rest < 10) out += '0';
      Number(out, rest);
      out += "\r\n";
    }
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  int first = 1;
  const bool forced = argc > 1 && std::strcmp(argv[1], "--forced-reads") == 0;
  if (forced) ++first;
  if (argc - first < 2) {
    std::fprintf(stderr, "usage: %s [--forced-reads] OUT FILE...\n", argv[0]);
    return 2;
  }
  const int fd = ::open(argv[first], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return 1;
  std::string out = "file,name,category,mission,score,best_time_seconds,best_time\r\n";
  out.reserve(2 * kWriteChunk);
  auto flush = [&] {
    const bool written = ::write(fd, out.data(), out.size()) == static_cast<ssize_t>(out.size());
    out.clear();
    return written;
  };
  for (int i = first + 1; i < argc; ++i) {
    if (!(forced ? ReadForced(argv[i]) : ReadFloor(argv[i]))) return 1;
    Rows(out, argv[i]);
    if (out.size() >= kWriteChunk && !flush()) return 1;
  }
  if (!flush()) return 1;
  return ::close(fd) == 0 ? 0 : 1;
}
