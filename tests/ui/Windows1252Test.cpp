/*
 * Checks that Windows-1252 bytes survive the trip to Qt text and back, plainly and through the
 * memo's line break translation.
 */
#include "ui/Windows1252.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

TEST(Windows1252, EveryByteRoundTrips) {
  std::string all;
  for (int byte = 0; byte <= 255; ++byte) all += static_cast<char>(byte);
  const QString text = FromWindows1252(all);
  ASSERT_EQ(text.size(), 256);
  EXPECT_EQ(ToWindows1252(text), all);
  // Ascending bytes put 10 before 13, so this meets only lone breaks, no CR LF pair.
  EXPECT_EQ(MemoBytesFromText(MemoTextFromBytes(all)), all);
}

// The set's table is the pilot library's, tested there; here only that the border uses it.
TEST(Windows1252, TheControlsTakeThePilotLibrarysCodec) {
  EXPECT_EQ(FromWindows1252("\x80\x9F"), QStringLiteral("\u20AC\u0178"));
  // The rocket, a surrogate pair in UTF-16, yields one question mark, not two.
  EXPECT_EQ(ToWindows1252(QString::fromUtf8("\xCE\xA9\xF0\x9F\x9A\x80\xC3\xA9")), "??\xE9");
}

TEST(Windows1252, MemoLineBreaks) {
  EXPECT_EQ(MemoTextFromBytes("A\r\nB"), "A\nB");
  EXPECT_EQ(MemoBytesFromText(u"A\u2029B"), "A\r\nB") << "a typed line break";
  EXPECT_EQ(MemoBytesFromText(u"A\u2028B"), "A\r\nB");
  // Lone breaks become visible symbols, which keeps them distinct from a pair's \n on the way
  // back.
  EXPECT_EQ(MemoTextFromBytes("A\rB\nC"), QStringLiteral("A\u240DB\u240AC"));
  EXPECT_EQ(MemoBytesFromText(QStringLiteral("A\u240DB\u240AC")), "A\rB\nC");
}

}  // namespace
}  // namespace quorvex
