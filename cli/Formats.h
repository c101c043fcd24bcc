// How quorvex-cli writes what it read: paths and names as fields of each format, csv fields,
// and json written as it streams, laid out as a json library's two-space dump would be.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "cli/Table.h"
#include "pilot/MissionReport.h"
#include "pilot/PilotFile.h"

namespace quorvex::cli {

class Run;

// A file named on the command line as json and csv show it: valid UTF-8.
std::string ShownPath(std::string_view path);
// Tab, CR, LF and backslash as \t, \r, \n and \\, so that a field stays on its line.
std::string Escaped(std::string_view text);
// A path as a field of a text line: ShownPath, escaped where names may hold what Escaped
// escapes (Windows names hold none of it but the backslash, their separator, which stays).
std::string PathField(std::string_view path);
// The pilot's name as UTF-8.
std::string NameUtf8(const PilotRecord& pilot);

// RFC 4180: a field with a comma, a quote or a line break is quoted, its quotes doubled.
void AppendCsvField(std::string& row, std::string_view field);

// `utf8` (valid UTF-8) as a json string, quotes included: a quote, a backslash and the control
// characters escaped, the rest as it is.
void AppendJsonString(std::string& out, std::string_view utf8);
// The rating's name as a json string, or null for a rating without one.
void AppendJsonRatingName(std::string& out, std::uint8_t rating);
// The text formats' fields of a pilot: its name (escaped), the rating byte and the rating's
// name (or none), separated by tabs.
void AppendTextNameAndRating(std::string& line, const PilotRecord& pilot);

// A json object written field by field: "{", each `"key": value` on a line of its own
// `indent` spaces in, commas between, and "}" two spaces back from the fields.
class JsonObject {
 public:
  JsonObject(std::string& out, int indent);
  // An object that is a field's value: "{" right after the key.
  struct AsValue {};
  JsonObject(std::string& out, int indent, AsValue);
  JsonObject(const JsonObject&) = delete;
  JsonObject& operator=(const JsonObject&) = delete;

  // The next field's key and colon: the text to append its value to.
  std::string& Key(std::string_view key);
  JsonObject& String(std::string_view key, std::string_view utf8);
  JsonObject& Number(std::string_view key, long long value);
  // A pilot's name, rating and ratingName.
  JsonObject& Pilot(const PilotRecord& pilot);
  void Close();

 private:
  std::string& out_;
  int indent_;
  bool first_ = true;
};

// Text made in a buffer of its own and appended to `out` a few hundred bytes at a time, so that
// a row of many short fields costs one append rather than one a field.
class Row {
 public:
  explicit Row(std::string& out) : out_(out) {}
  ~Row() { End(); }
  Row(const Row&) = delete;
  Row& operator=(const Row&) = delete;

  Row& operator<<(std::string_view text) {
    if (text.size() > Room()) {
      End();
      if (text.size() > sizeof buffer_) return out_.append(text), *this;
    }
    at_ = std::copy(text.begin(), text.end(), at_);
    return *this;
  }
  Row& operator<<(char c) {
    if (Room() == 0) End();
    *at_++ = c;
    return *this;
  }
  Row& Decimal(long long value) {
    if (Room() < kLongestNumber) End();
    at_ = WriteDecimal(at_, value);
    return *this;
  }
  Row& Time(std::uint32_t bestTime) {
    if (Room() < kLongestNumber) End();
    at_ = WriteTime(at_, bestTime);
    return *this;
  }
  Row& MissionLine(const ListedMission& mission) {
    if (Room() < kLongestMissionLine) End();
    at_ = WriteMissionLine(at_, mission);
    return *this;
  }
  // Appends what is held.
  void End() {
    out_.append(buffer_, static_cast<std::size_t>(at_ - buffer_));
    at_ = buffer_;
  }

 private:
  std::size_t Room() const { return static_cast<std::size_t>(buffer_ + sizeof buffer_ - at_); }

  std::string& out_;
  char buffer_[512];
  char* at_ = buffer_;
};

// What a command lists, entry by entry, each handed on once made so that memory does not grow
// with the list: in json an array, "[", each entry's object on lines of its own, "]"; in the
// other formats each entry's lines.
class Listing {
 public:
  Listing(Run& run, Format format) : run_(run), format_(format) {}
  bool Json() const { return format_ == Format::Json; }
  // Starts the next entry: the output's text to append it to (a json object two spaces in).
  std::string& Next();
  // Hands the entry on; false when the output failed, which the run's status tells.
  bool Commit();
  // Closes the array and ends the output; the run's status.
  int End();

 private:
  Run& run_;
  Format format_;
  bool first_ = true;
};

}  // namespace quorvex::cli
