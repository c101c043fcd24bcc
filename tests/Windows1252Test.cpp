#include "pilot/Windows1252.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

TEST(Windows1252Codec, EveryByteRoundTripsThroughUtf8) {
  std::string all;
  for (int byte = 0; byte <= 255; ++byte) all += static_cast<char>(byte);
  EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(all)), all);
}

TEST(Windows1252Codec, CharactersOfTheSet) {
  const std::pair<std::string, std::string> cases[] = {
      {"A", "A"},           {"\x80", "\xE2\x82\xAC"}, {"\x81", "\xC2\x81"},
      {"\x9D", "\xC2\x9D"}, {"\x9F", "\xC5\xB8"},     {"\xA0", "\xC2\xA0"},
      {"\xE9", "\xC3\xA9"}, {"\xFF", "\xC3\xBF"},     {"\x01\n", "\x01\n"},
  };
  for (const auto& [bytes, utf8] : cases) {
    EXPECT_EQ(Windows1252ToUtf8(bytes), utf8);
    EXPECT_EQ(Utf8ToWindows1252(utf8), bytes);
  }
}

TEST(Windows1252Codec, TextOutsideTheSetOrNotUtf8HasNoBytes) {
  for (const char* text : {"\xCE\xA9mega", "\xC2\x80", "\xF0\x9F\x9A\x80", "\xC3", "\xFF",
                           "\xC0\x80", "\xED\xA0\x80"}) {
    EXPECT_EQ(Utf8ToWindows1252(text), std::nullopt) << text;
  }
}

}  // namespace
}  // namespace quorvex
