// How quorvex-cli writes what it read: paths and names as fields of each format, csv fields,
// and json arrays element by element.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "pilot/PilotFile.h"

namespace quorvex::cli {

class Run;
using Json = nlohmann::ordered_json;

// A file named on the command line as json and csv show it: valid UTF-8.
std::string ShownPath(const std::string& path);
// Tab, CR, LF and backslash as \t, \r, \n and \\, so that a field stays on its line.
std::string Escaped(std::string_view text);
// A path as a field of a text line: ShownPath, escaped where names may hold what Escaped
// escapes (Windows names hold none of it but the backslash, their separator, which stays).
std::string PathField(const std::string& path);
// The pilot's name as UTF-8.
std::string NameUtf8(const PilotRecord& pilot);

// RFC 4180: a field with a comma, a quote or a line break is quoted, its quotes doubled.
void AppendCsvField(std::string& row, std::string_view field);

// The rating's name, or null for a rating without one.
Json RatingNameJson(std::uint8_t rating);

// A json array written element by element, as `dump(2)` would write it whole.
class JsonArray {
 public:
  explicit JsonArray(Run& run) : run_(run) {}
  bool Add(const Json& element);
  bool Close();

 private:
  Run& run_;
  bool first_ = true;
};

}  // namespace quorvex::cli
