// Random pilot files through read, edit and write: only the name and the rating ever change.
// QUORVEX_PROPERTY_CASES sets how many (scripts/soak runs many more than the suite).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "pilot/PilotFile.h"
#include "tests/support/TestFiles.h"

namespace quorvex {
namespace {

constexpr int kDefaultCases = 300;
// A fixed seed makes every run draw the same sequence, so a failing case number comes back; an
// added or reordered draw changes the cases after it.
constexpr std::uint32_t kSeed = 20261222;

int CaseCount() {
  const char* text = std::getenv("QUORVEX_PROPERTY_CASES");
  // Text that is no number gives 0 from atoi, which becomes one case.
  return text != nullptr ? std::max(1, std::atoi(text)) : kDefaultCases;
}

TEST(PilotFileProperty, OnlyNameAndRatingEverChange) {
  const std::size_t boundaries[] = {0, 11, 12, 8998, 8999, 98506, 98507, kGamePilotFileSize};
  std::mt19937 random(kSeed);
  auto byte = [&] { return static_cast<std::uint8_t>(random()); };
  test::TempDir dir;
  const std::string path = dir.File("pilot.plt");
  const int cases = CaseCount();
  int passed = 0;
  for (int i = 0; i < cases; ++i) {
    // Half the cases take a boundary length, which an even draw over 0 to kGamePilotFileSize would
    // seldom hit.
    const std::size_t length = random() % 2 == 0 ? boundaries[random() % std::size(boundaries)]
                                                 : random() % (kGamePilotFileSize + 1);
    test::Bytes original(length);
    std::generate(original.begin(), original.end(), byte);
    test::WriteBytes(path, original);

    PilotRecord pilot;
    // The count is ignored because short files fail some steps.
    ReadPilotFile(path, pilot);
    std::string text(random() % 16, ' ');
    // Bytes run from 1 to 255: a zero would end the name early in NameText and break the
    // comparison below. Lengths of 13 to 15 test the cut to 12.
    std::generate(text.begin(), text.end(), [&] { return static_cast<char>(1 + random() % 255); });
    const auto name = NameBytes(text);
    const std::uint8_t rating = byte();
    ASSERT_EQ(WritePilotFields(path, name, rating), 0u) << "case " << i;

    test::Bytes expected = original;
    // A 13th character goes with the name it followed.
    if (length > kNameSize && !std::equal(name.begin(), name.end(), original.begin())) {
      expected[kNameSize] = 0;
    }
    // Growing comes before the copy, since a 5-byte original has no room for the name; it becomes
    // 8999 bytes, zero-filled.
    expected.resize(std::max<std::size_t>(length, kRatingOffset + 1), 0);
    std::copy(name.begin(), name.end(), expected.begin());
    expected[kRatingOffset] = rating;
    ASSERT_EQ(test::ReadBytes(path), expected) << "case " << i << ", length " << length;

    PilotRecord back;
    ReadPilotFile(path, back);
    ASSERT_EQ(NameText(back.Name), text.substr(0, kNameSize)) << "case " << i;
    ASSERT_EQ(back.Rating, rating) << "case " << i;
    ++passed;
  }
  // A failed ASSERT leaves the test before this line.
  std::printf("property cases: %d passed, 0 failed\n", passed);
}

}  // namespace
}  // namespace quorvex
