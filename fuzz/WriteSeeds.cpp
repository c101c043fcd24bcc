// Writes the seed corpus of each fuzz target into OUTPUT/<target>/.
#include <cstdio>
#include <filesystem>

#include "fuzz/FuzzChecks.h"
#include "tests/support/TestFiles.h"

// Builds the seed sets in memory first, then writes one file per seed, named after the seed. The
// names are used as file names unchanged, so they must be unique within a target and hold no path
// separator.
int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  using Seeds = std::vector<std::pair<std::string, quorvex::fuzz::Input>>;
  const std::pair<const char*, Seeds> targets[] = {
      {"pilot_file", quorvex::fuzz::PilotFileSeeds()},
      {"settings_file", quorvex::fuzz::SettingsFileSeeds()},
      {"report_text", quorvex::fuzz::ReportTextSeeds()},
      {"key_values", quorvex::fuzz::KeyValuesSeeds()},
      {"review", quorvex::fuzz::ReviewSeeds()},
  };
  for (const auto& [target, seeds] : targets) {
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / target;
    // Creates missing parents too and accepts a folder that already exists, so the program can be
    // run again.
    std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] : seeds) {
      quorvex::test::WriteBytes((folder / name).string(), bytes);
    }
  }
  return 0;
}
