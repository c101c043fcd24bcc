// The properties the fuzz targets hold every input to. The ordinary suite runs the same checks
// over the seeds and over every input a fuzz run has ever found, so a finding stays fixed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quorvex::fuzz {

using Input = std::vector<std::uint8_t>;

// A folder of its own for one process, made on first use and removed at exit; on tmpfs
// (/dev/shm) where one is mounted.
const std::string& ScratchDir();

// Each check returns an empty string when the property holds, otherwise what broke.

// Which reports a pilot-file check builds: all 24 category and option pairs (the suite's
// replay), or one pair chosen from the input itself (the fuzz entry, for speed; across inputs
// every pair is still met).
enum class Reports { AllPairs, OnePair };

// The bytes as a pilot file: read, reports, then name and rating written into it; the file
// must differ only in bytes 0-11 and 8998, and be as long as before or 8999 bytes.
std::string CheckPilotFile(const Input& input, Reports reports = Reports::AllPairs);
// The bytes as a settings file: load (which returns or raises an I/O error whose message
// belongs to its code), then save; a written file is exactly one record. The current folder is
// restored afterwards.
std::string CheckSettingsFile(const Input& input);
// The bytes as report text: split and joined they are the same bytes, and saved they are the
// file's bytes.
std::string CheckReportText(const Input& input);

// The bytes as a Steam key-value file: read whole or stopped with the line and the reason,
// and what reads whole, written out again, reads as the same entries.
std::string CheckKeyValues(const Input& input);

// The bytes as a pilot file given to review: decoded whole or said where they end, the best
// scores' sum that of the missions flown, and the review (every rule given) a status of 0 or 5
// for a whole file and 1 otherwise, its text valid UTF-8 within 80 columns.
std::string CheckReview(const Input& input);

// Seed inputs for each target, made by the fixture builder: (name, bytes).
std::vector<std::pair<std::string, Input>> PilotFileSeeds();
std::vector<std::pair<std::string, Input>> SettingsFileSeeds();
std::vector<std::pair<std::string, Input>> ReportTextSeeds();
std::vector<std::pair<std::string, Input>> KeyValuesSeeds();
std::vector<std::pair<std::string, Input>> ReviewSeeds();

}  // namespace quorvex::fuzz
