#include "cli/Formats.h"

#include "cli/Run.h"
#include "os/Path.h"
#include "pilot/MissionReport.h"
#include "text/Windows1252.h"

namespace quorvex::cli {

std::string ShownPath(std::string_view path) {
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

std::string PathField(std::string_view path) {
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

void AppendJsonString(std::string& out, std::string_view utf8) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char c : utf8) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "\\u00";
          out += kHex[static_cast<unsigned char>(c) >> 4];
          out += kHex[static_cast<unsigned char>(c) & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void AppendJsonKey(std::string& out, int indent, std::string_view key) {
  out.append(static_cast<std::size_t>(indent), ' ');
  out += '"';
  out += key;
  out += "\": ";
}

void AppendJsonRatingName(std::string& out, std::uint8_t rating) {
  const auto name = RatingName(rating);
  if (name) {
    AppendJsonString(out, *name);
  } else {
    out += "null";
  }
}

void AppendJsonPilotOpening(std::string& out, std::string_view path, const PilotRecord& pilot) {
  out += "  {\n";
  AppendJsonKey(out, 4, "file");
  AppendJsonString(out, ShownPath(path));
  out += ",\n";
  AppendJsonNameAndRating(out, pilot);
}

void AppendTextNameAndRating(std::string& line, const PilotRecord& pilot) {
  const auto ratingName = RatingName(pilot.Rating);
  line += Escaped(NameUtf8(pilot));
  line += '\t';
  AppendDecimal(line, pilot.Rating);
  line += '\t';
  line += ratingName ? *ratingName : "none";
}

void AppendJsonNameAndRating(std::string& out, const PilotRecord& pilot) {
  AppendJsonKey(out, 4, "name");
  AppendJsonString(out, NameUtf8(pilot));
  out += ",\n";
  AppendJsonKey(out, 4, "rating");
  AppendDecimal(out, pilot.Rating);
  out += ",\n";
  AppendJsonKey(out, 4, "ratingName");
  AppendJsonRatingName(out, pilot.Rating);
  out += ",\n";
}

std::string& JsonArray::Next() {
  std::string& out = run_.Pending();
  out += first_ ? "[\n" : ",\n";
  first_ = false;
  return out;
}

bool JsonArray::Close() {
  return run_.Out(first_ ? "[]\n" : "\n]\n");
}

}  // namespace quorvex::cli
