#include "cli/Formats.h"

#include <algorithm>

#include "cli/Run.h"
#include "pilot/OsFile.h"
#include "pilot/Windows1252.h"

namespace quorvex::cli {

std::string ShownPath(const std::string& path) {
  return ValidUtf8(path);
}

std::string Escaped(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '\t':
        escaped += "\\t";
        break;
      case '\r':
        escaped += "\\r";
        break;
      case '\n':
        escaped += "\\n";
        break;
      case '\\':
        escaped += "\\\\";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::string PathField(const std::string& path) {
  return os::kHasDriveLetters ? ShownPath(path) : Escaped(ShownPath(path));
}

std::string NameUtf8(const PilotRecord& pilot) {
  return Windows1252ToUtf8(NameText(pilot.Name));
}

void AppendCsvField(std::string& row, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    row += field;
    return;
  }
  row += '"';
  for (const char c : field) {
    if (c == '"') row += '"';
    row += c;
  }
  row += '"';
}

Json RatingNameJson(std::uint8_t rating) {
  const auto name = RatingName(rating);
  return name ? Json(std::string(*name)) : Json(nullptr);
}

bool JsonArray::Add(const Json& element) {
  std::string text = first_ ? "[\n" : ",\n";
  first_ = false;
  const std::string dumped = element.dump(2, ' ', false, Json::error_handler_t::replace);
  // Each line one level further in.
  std::size_t start = 0;
  while (start <= dumped.size()) {
    const std::size_t end = std::min(dumped.find('\n', start), dumped.size());
    text += "  ";
    text.append(dumped, start, end - start);
    if (end < dumped.size()) text += '\n';
    start = end + 1;
  }
  return run_.Out(text);
}

bool JsonArray::Close() {
  return run_.Out(first_ ? "[]\n" : "\n]\n");
}

}  // namespace quorvex::cli
