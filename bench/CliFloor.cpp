// The floors of quorvex-cli's reports: the same bytes made with the least work any program
// needs. Per file one open, one read of the 98,507 bytes the fields lie in, one close; the
// rows formatted straight from those bytes (integers and times by hand, the same quoting and
// escaping) into a 64 KiB buffer that is written whenever it fills, so that each file's rows
// go out as it is read.
//   cli_floor csv OUT FILE...    report --format csv
//   cli_floor json OUT FILE...   report --format json
//   cli_floor text OUT FILE...   report (the text, every category headed)
//   cli_floor forced OUT FILE... csv, each file read with the sequence the pilot-file steps
//                                force: three opens, the name, the rating, the six tables, the
//                                end test
//   cli_floor --replace FORM OUT FILE...  as FORM, into a new file beside OUT that takes its
//                                place once complete: what a run must do that keeps the old
//                                file when an input fails
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "bench/FloorOutput.h"
#include "pilot/LittleEndian.h"
#include "pilot/PilotFile.h"
#include "text/Windows1252.h"

namespace {

using namespace quorvex::floor;

constexpr std::size_t kFieldsEnd = quorvex::kTablesEnd;
constexpr std::string_view kTokens[] = {"rebel-training",    "rebel-melee",    "rebel-combat",
                                        "imperial-training", "imperial-melee", "imperial-combat"};

std::uint8_t fileBytes[kFieldsEnd];

// The printed time of the low 16 bits as signed seconds: m:ss, or 0:0-s when negative.
void Time(std::int16_t seconds) {
  Number(seconds > 59 ? seconds / 60 : 0);
  Put(':');
  const int rest = seconds > 59 ? seconds % 60 : seconds;
  if (rest < 10) Put('0');
  Number(rest);
}

void JsonString(std::string_view utf8) {
  static constexpr char kHex[] = "0123456789abcdef";
  Put('"');
  for (const char c : utf8) {
    switch (c) {
      case '"':
        Put("\\\"");
        break;
      case '\\':
        Put("\\\\");
        break;
      case '\n':
        Put("\\n");
        break;
      case '\r':
        Put("\\r");
        break;
      case '\t':
        Put("\\t");
        break;
      case '\b':
        Put("\\b");
        break;
      case '\f':
        Put("\\f");
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          Put("\\u00");
          Put(kHex[static_cast<unsigned char>(c) >> 4]);
          Put(kHex[static_cast<unsigned char>(c) & 0xF]);
        } else {
          Put(c);
        }
    }
  }
  Put('"');
}

// The name's UTF-8, into `utf8`; its length.
std::size_t Name(char* utf8) {
  std::size_t length = 0;
  for (std::size_t i = 0; i < quorvex::kNameSize && fileBytes[i] != 0; ++i) {
    const char32_t c = quorvex::Windows1252Char(fileBytes[i]);
    if (c < 0x80) {
      utf8[length++] = static_cast<char>(c);
    } else if (c < 0x800) {
      utf8[length++] = static_cast<char>(0xC0 | (c >> 6));
      utf8[length++] = static_cast<char>(0x80 | (c & 0x3F));
    } else {
      utf8[length++] = static_cast<char>(0xE0 | (c >> 12));
      utf8[length++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8[length++] = static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return length;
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
    const std::size_t size =
        quorvex::kMissionRecordSize * static_cast<std::size_t>(quorvex::MissionCount(category));
    whole &= ::pread(fd, fileBytes + offset, size, offset) == static_cast<ssize_t>(size);
  }
  struct stat info {};
  ::fstat(fd, &info);
  ::close(fd);
  return whole && static_cast<std::uint64_t>(info.st_size) > quorvex::kLastUsedByteEnd;
}

const std::uint8_t* Record(int category, int number) {
  return fileBytes + quorvex::TableOffset(quorvex::kAllCategories[category]) +
         quorvex::kMissionRecordSize * static_cast<std::size_t>(number - 1);
}
std::int32_t Score(const std::uint8_t* record) {
  return static_cast<std::int32_t>(quorvex::ReadLe32(record + quorvex::kScoreOffsetInRecord));
}
std::int16_t Seconds(const std::uint8_t* record) {
  return static_cast<std::int16_t>(quorvex::ReadLe32(record + quorvex::kBestTimeOffsetInRecord) &
                                   0xFFFF);
}

void CsvRows(const char* path) {
  char name[3 * quorvex::kNameSize];
  const std::size_t nameLength = Name(name);
  // The row's first two fields, quoted once for the file's rows.
  const std::size_t start = used;
  CsvField(path);
  Put(',');
  CsvField(std::string_view(name, nameLength));
  Put(',');
  const std::string prefix(buffer + start, used - start);
  used = start;
  for (int c = 0; c < quorvex::kCategoryCount; ++c) {
    for (int number = 1; number <= quorvex::MissionCount(quorvex::kAllCategories[c]); ++number) {
      const std::uint8_t* record = Record(c, number);
      Put(prefix);
      Put(kTokens[c]);
      Put(',');
      Number(number);
      Put(',');
      Number(Score(record));
      Put(',');
      Number(Seconds(record));
      Put(',');
      Time(Seconds(record));
      Put("\r\n");
    }
  }
}

// Text with tabs, line ends and backslashes escaped, as the text report writes paths and names.
void Escaped(std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '\t':
        Put("\\t");
        break;
      case '\r':
        Put("\\r");
        break;
      case '\n':
        Put("\\n");
        break;
      case '\\':
        Put("\\\\");
        break;
      default:
        Put(c);
    }
  }
}

void TextReports(const char* path) {
  char name[3 * quorvex::kNameSize];
  const std::size_t nameLength = Name(name);
  // The heading's start and the name's line, made once for the file's six reports.
  const std::size_t start = used;
  Put("== ");
  Escaped(path);
  Put(": ");
  const std::string heading(buffer + start, used - start);
  used = start;
  Escaped(std::string_view(name, nameLength));
  Put('\n');
  const std::string nameLine(buffer + start, used - start);
  used = start;
  for (int c = 0; c < quorvex::kCategoryCount; ++c) {
    const int count = quorvex::MissionCount(quorvex::kAllCategories[c]);
    std::uint32_t total = 0;
    for (int number = 1; number <= count; ++number) {
      total += static_cast<std::uint32_t>(Score(Record(c, number)));
    }
    Put(heading);
    Put(quorvex::DisplayName(quorvex::kAllCategories[c]));
    Put('\n');
    Put(nameLine);
    Put("Total Score: ");
    Number(static_cast<std::int32_t>(total));
    Put('\n');
    for (int number = 1; number <= count; ++number) {
      const std::uint8_t* record = Record(c, number);
      Put("Mission ");
      Number(number);
      Put(" - Score: ");
      Number(Score(record));
      Put(" - Best Time: ");
      Time(Seconds(record));
      Put('\n');
    }
  }
}

void JsonObject(const char* path, bool first) {
  char name[3 * quorvex::kNameSize];
  const std::size_t nameLength = Name(name);
  const std::uint8_t rating = fileBytes[quorvex::kRatingOffset];
  Put(first ? "[\n  {\n    \"file\": " : ",\n  {\n    \"file\": ");
  JsonString(path);
  Put(",\n    \"name\": ");
  JsonString(std::string_view(name, nameLength));
  Put(",\n    \"rating\": ");
  Number(rating);
  Put(",\n    \"ratingName\": ");
  if (rating < quorvex::RatingNames.size()) {
    JsonString(quorvex::RatingNames[rating]);
  } else {
    Put("null");
  }
  Put(",\n    \"reports\": [\n");
  for (int c = 0; c < quorvex::kCategoryCount; ++c) {
    std::int32_t total = 0;
    for (int number = 1; number <= quorvex::MissionCount(quorvex::kAllCategories[c]); ++number) {
      total = static_cast<std::int32_t>(static_cast<std::uint32_t>(total) +
                                        static_cast<std::uint32_t>(Score(Record(c, number))));
    }
    Put(c == 0 ? "      {\n        \"category\": \"" : ",\n      {\n        \"category\": \"");
    Put(kTokens[c]);
    Put("\",\n        \"total\": ");
    Number(total);
    Put(",\n        \"missions\": [\n");
    for (int number = 1; number <= quorvex::MissionCount(quorvex::kAllCategories[c]); ++number) {
      const std::uint8_t* record = Record(c, number);
      Put(number == 1 ? "          {\n            \"mission\": "
                      : ",\n          {\n            \"mission\": ");
      Number(number);
      Put(",\n            \"score\": ");
      Number(Score(record));
      Put(",\n            \"bestTimeSeconds\": ");
      Number(Seconds(record));
      Put(",\n            \"bestTime\": \"");
      Time(Seconds(record));
      Put("\"\n          }");
    }
    Put("\n        ]\n      }");
  }
  Put("\n    ]\n  }");
}

}  // namespace

int main(int argc, char* argv[]) {
  const bool replace = argc > 1 && std::string_view(argv[1]) == "--replace";
  if (replace) {
    --argc;
    ++argv;
  }
  if (argc < 4) {
    std::fprintf(stderr, "usage: cli_floor [--replace] csv|json|text|forced OUT FILE...\n");
    return 2;
  }
  const std::string_view form = argv[1];
  const std::string target = argv[2];
  const std::string written = replace ? target + ".floor-new" : target;
  out = ::open(written.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (out < 0) return 1;
  const bool json = form == "json";
  const bool text = form == "text";
  if (!json && !text) Put("file,name,category,mission,score,best_time_seconds,best_time\r\n");
  for (int i = 3; i < argc; ++i) {
    if (!(form == "forced" ? ReadForced(argv[i]) : ReadFloor(argv[i]))) return 1;
    if (json) {
      JsonObject(argv[i], i == 3);
    } else if (text) {
      TextReports(argv[i]);
    } else {
      CsvRows(argv[i]);
    }
    if (used >= kWriteChunk && !Flush()) return 1;
  }
  if (json) Put("\n]\n");
  if (!Flush() || ::close(out) != 0) return 1;
  return !replace || ::rename(written.c_str(), target.c_str()) == 0 ? 0 : 1;
}
