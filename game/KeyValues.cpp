/*
 * Reads Steam's nested key-value text into a tree of KeyValue in one pass. Reader moves through
 * the characters and counts lines, while ParseKeyValues keeps a stack of open blocks and adds each
 * finished entry to the innermost. The first error ends the reading and keeps the entries gathered
 * so far.
 */
#include "game/KeyValues.h"

#include <algorithm>

#include "text/Ascii.h"

namespace quorvex {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {
    if (text_.substr(0, kByteOrderMark.size()) == kByteOrderMark) at_ = kByteOrderMark.size();
  }

  // Also moves past blanks and comments, so it must be called before Next, which reads a character
  // without checking the bounds.
  bool AtEnd() {
    SkipBlanks();
    return at_ >= text_.size();
  }
  char Next() const { return text_[at_]; }
  void Take() { ++at_; }
  int Line() const { return line_; }

  // A quoted text, its opening quote next; false when it is left open.
  bool Quoted(std::string& out) {
    const int opened = line_;
    ++at_;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return true;
      if (c == '\n') ++line_;
      // Only these two escapes are undone: C:\\Games in the file becomes C:\Games, while a
      // backslash before another letter is kept as it is.
      if (c == '\\' && at_ < text_.size() && (text_[at_] == '\\' || text_[at_] == '"')) {
        out += text_[at_++];
        continue;
      }
      out += c;
    }
    // Points the error at the line where the quote opened, not at the end of the text.
    line_ = opened;
    return false;
  }

 private:
  // Spaces, line ends and comments.
  void SkipBlanks() {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '\n') {
        ++line_;
        ++at_;
      } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
        ++at_;
      } else if (c == '/' && at_ + 1 < text_.size() && text_[at_ + 1] == '/') {
        while (at_ < text_.size() && text_[at_] != '\n') ++at_;
      } else {
        return;
      }
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  int line_ = 1;
};

}  // namespace

const KeyValue* KeyValue::Find(std::string_view key) const {
  for (const KeyValue& child : Children) {
    if (SameAsciiLetters(child.Key, key)) return &child;
  }
  return nullptr;
}

KeyValuesParse ParseKeyValues(std::string_view text) {
  KeyValuesParse parse;
  parse.Root.IsBlock = true;
  Reader reader(text);
  // The open blocks, the file's own first. Only the innermost one grows, so the pointers to
  // the others stay valid.
  std::vector<KeyValue*> open = {&parse.Root};
  const auto fail = [&](const std::string& what) {
    parse.Error = "line " + std::to_string(reader.Line()) + ": " + what;
    return parse;
  };
  for (;;) {
    if (reader.AtEnd()) {
      if (open.size() > 1) return fail("a block left open");
      return parse;
    }
    if (reader.Next() == '}') {
      if (open.size() == 1) return fail("a '}' with no block open");
      reader.Take();
      open.pop_back();
      continue;
    }
    if (reader.Next() != '"') return fail("something other than a quoted key");
    KeyValue entry;
    if (!reader.Quoted(entry.Key)) return fail("a quote left open");
    if (reader.AtEnd()) return fail("a key with no value");
    if (reader.Next() == '"') {
      if (!reader.Quoted(entry.Value)) return fail("a quote left open");
      open.back()->Children.push_back(std::move(entry));
    } else if (reader.Next() == '{') {
      // The root counts in open, so 32 nested blocks make 33 entries and the next one is refused.
      if (open.size() > kKeyValuesMaxDepth) {
        return fail("blocks nested deeper than " + std::to_string(kKeyValuesMaxDepth));
      }
      reader.Take();
      entry.IsBlock = true;
      // Moved into the tree before its address is taken, so that later entries land in the stored
      // block and not in the local one.
      open.back()->Children.push_back(std::move(entry));
      open.push_back(&open.back()->Children.back());
    } else {
      return fail("a key with no value");
    }
  }
}

}  // namespace quorvex
