// The fuzz targets' properties over their seeds and over every input a fuzz run has found
// (tests/regression/<target>/), so that a fixed finding stays fixed.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "fuzz/FuzzChecks.h"
#include "tests/support/TestFiles.h"

namespace quorvex::fuzz {
namespace {

// One row of the suite: `check` returns an empty string when an input holds the properties, and
// otherwise the text that the failure shows. `name` serves twice, as the folder under
// tests/regression and as the test's suffix, so it may hold only letters, digits and underscores.
struct Target {
  const char* name;
  std::function<std::string(const Input&)> check;
  std::function<std::vector<std::pair<std::string, Input>>()> seeds;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Target's namespace;
// without it a failing parameter is printed as raw bytes.
void PrintTo(const Target& target, std::ostream* out) {
  *out << target.name;
}

class FuzzRegression : public testing::TestWithParam<Target> {};

TEST_P(FuzzRegression, SeedsAndFoundInputsHoldTheProperties) {
  const Target& target = GetParam();
  auto inputs = target.seeds();
  const std::filesystem::path found =
      std::filesystem::path(QUORVEX_SOURCE_DIR) / "tests" / "regression" / target.name;
  // A target without findings may have no folder, and directory_iterator would throw on a missing
  // one.
  if (std::filesystem::is_directory(found)) {
    for (const auto& entry : std::filesystem::directory_iterator(found)) {
      inputs.emplace_back(entry.path().filename().string(), test::ReadBytes(entry.path().string()));
    }
  }
  // With no inputs the loop below would pass having checked nothing.
  ASSERT_FALSE(inputs.empty());
  // EXPECT rather than ASSERT, so that one failing input does not hide the others.
  for (const auto& [name, bytes] : inputs) EXPECT_EQ(target.check(bytes), "") << name;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegression,
                         testing::Values(Target{"pilot_file",
                                                [](const Input& input) {
                                                  // Every report pair, not one as in fuzzing.
                                                  return CheckPilotFile(input, Reports::AllPairs);
                                                },
                                                PilotFileSeeds},
                                         Target{"settings_file", CheckSettingsFile,
                                                SettingsFileSeeds},
                                         Target{"report_text", CheckReportText, ReportTextSeeds},
                                         Target{"key_values", CheckKeyValues, KeyValuesSeeds},
                                         Target{"review", CheckReview, ReviewSeeds}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvex::fuzz
