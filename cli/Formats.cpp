/*
 * Turns paths, pilot records and lists into the fields and layout of the text, csv and json
 * output. The Append functions and JsonObject write at the end of the caller's string; for a
 * Listing that is the run's pending output, so entries stream out instead of piling up. A caller
 * of Listing takes the string from Next, appends one entry, calls Commit, and calls End once after
 * the last. A JsonObject gets its closing brace only from Close, never from its destructor.
 */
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
      // Doubling the backslash keeps the result reversible: a real tab becomes \t, while a
      // backslash followed by the letter t becomes \\t.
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
  return os::kWindowsConventions ? ShownPath(path) : Escaped(ShownPath(path));
}

std::string NameUtf8(const PilotRecord& pilot) {
  return Windows1252ToUtf8(NameText(pilot.Name));
}

void AppendCsvField(std::string& row, std::string_view field) {
  // A field without these characters, an empty one included, goes in bare; a"b becomes "a""b".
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

void AppendJsonRatingName(std::string& out, std::uint8_t rating) {
  const auto name = RatingName(rating);
  if (name) {
    AppendJsonString(out, *name);
  } else {
    out += "null";
  }
}

void AppendTextNameAndRating(std::string& line, const PilotRecord& pilot) {
  const auto ratingName = RatingName(pilot.Rating);
  line += Escaped(NameUtf8(pilot));
  line += '\t';
  AppendDecimal(line, pilot.Rating);
  line += '\t';
  line += ratingName ? *ratingName : "none";
}

JsonObject::JsonObject(std::string& out, int indent) : out_(out), indent_(indent) {
  // `indent` must be at least 2, since a negative difference would turn into a huge count here.
  // With 4, the braces stand two spaces in and the fields four.
  out_.append(static_cast<std::size_t>(indent_ - 2), ' ');
  out_ += '{';
}

JsonObject::JsonObject(std::string& out, int indent, AsValue) : out_(out), indent_(indent) {
  out_ += '{';
}

std::string& JsonObject::Key(std::string_view key) {
  // The comma is written before each later field, so the last one needs no special case. The key
  // goes in unescaped and must hold nothing that json would escape.
  out_ += first_ ? "\n" : ",\n";
  first_ = false;
  out_.append(static_cast<std::size_t>(indent_), ' ');
  out_ += '"';
  out_ += key;
  out_ += "\": ";
  return out_;
}

JsonObject& JsonObject::String(std::string_view key, std::string_view utf8) {
  AppendJsonString(Key(key), utf8);
  return *this;
}

JsonObject& JsonObject::Number(std::string_view key, long long value) {
  AppendDecimal(Key(key), value);
  return *this;
}

JsonObject& JsonObject::Pilot(const PilotRecord& pilot) {
  String("name", NameUtf8(pilot));
  Number("rating", pilot.Rating);
  AppendJsonRatingName(Key("ratingName"), pilot.Rating);
  return *this;
}

void JsonObject::Close() {
  out_ += '\n';
  out_.append(static_cast<std::size_t>(indent_ - 2), ' ');
  out_ += '}';
}

std::string& Listing::Next() {
  std::string& out = run_.Pending();
  if (Json()) out += first_ ? "[\n" : ",\n";
  first_ = false;
  return out;
}

bool Listing::Commit() {
  return run_.Commit();
}

int Listing::End() {
  // No entry ends its own line in json, so the newline comes with the bracket. `first_` still true
  // means Next was never called and the opening bracket is still owed, hence the whole "[]".
  if (Json() && !run_.Out(first_ ? "[]\n" : "\n]\n")) return run_.Status();
  run_.EndOutput();
  return run_.Status();
}

}  // namespace quorvex::cli
