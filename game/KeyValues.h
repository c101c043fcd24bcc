// Steam's text key-value files (libraryfolders.vdf, appmanifest_*.acf): quoted keys, each
// followed by a quoted value or by a braced block of more keys; "//" comments to the line's
// end; \\ and \" inside quotes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

// Blocks nest no deeper than this; Steam's own files use three.
inline constexpr std::size_t kKeyValuesMaxDepth = 32;

struct KeyValue {
  std::string Key;
  std::string Value;  // a text's value, with its escapes undone
  std::vector<KeyValue> Children;
  bool IsBlock = false;

  // The first entry of this block named `key`, in any ASCII letter case, as Steam matches
  // them; none when there is no such entry or this is no block.
  const KeyValue* Find(std::string_view key) const;
};

struct KeyValuesParse {
  KeyValue Root;      // a block holding the file's top-level entries
  std::string Error;  // empty when the whole text was read; else where and what, in words
};

// Reads `text` (UTF-8, with or without a byte-order mark) whole. On an error the entries read
// before it stay in Root.
KeyValuesParse ParseKeyValues(std::string_view text);

}  // namespace quorvex
