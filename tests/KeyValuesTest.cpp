/*
 * Runs ParseKeyValues over small texts and checks both results of each parse, the tree under Root
 * and the text in Error. Shown flattens a tree to one string, so a case can state its whole
 * expected tree as a literal. The later tests cover the nesting limit and the lookup by Find.
 */
#include "game/KeyValues.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

// Entries as key=value and key{…}, each key and value in brackets.
std::string Shown(const KeyValue& block) {
  // A block calls this function again, so nesting shows as nested braces. An empty block gives
  // [a]{}, which stays distinct from an empty value, [a]=[].
  std::string shown;
  for (const KeyValue& entry : block.Children) {
    if (!shown.empty()) shown += ' ';
    shown += '[' + entry.Key + ']';
    shown += entry.IsBlock ? '{' + Shown(entry) + '}' : "=[" + entry.Value + ']';
  }
  return shown;
}

TEST(KeyValues, GoodAndBadTexts) {
  struct Case {
    const char* label;
    // Holds its own length, because the binary case starts with a zero byte, where a C string
    // would end.
    std::string text;
    std::string entries;
    std::string error;
  };
  // A failed parse keeps the entries read before the fault, so a case can have both entries and an
  // error. An open quote is reported at the line it starts on, an open block at the line where the
  // text ends.
  const Case cases[] = {
      {"today's library list",
       "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"/home/kyla/.local/share/Steam\"\n"
       "\t\t\"apps\"\n\t\t{\n\t\t\t\"361690\"\t\t\"612345\"\n\t\t}\n\t}\n}\n",
       "[libraryfolders]{[0]{[path]=[/home/kyla/.local/share/Steam] [apps]{[361690]=[612345]}}}",
       ""},
      {"the older list", "\"LibraryFolders\" { \"TimeNextStatsReport\" \"1\" \"1\" \"D:\\\\Lib\" }",
       "[LibraryFolders]{[TimeNextStatsReport]=[1] [1]=[D:\\Lib]}", ""},
      {"escaped quote, other backslashes kept", R"("a" "say \"hi\" C:\x\\")",
       R"([a]=[say "hi" C:\x\])", ""},
      {"comments, a byte-order mark, CR LF",
       "\xEF\xBB\xBF// made by Steam\r\n\"a\" // the key\r\n\"b\"\r\n// end\r\n", "[a]=[b]", ""},
      {"UTF-8 and a line end inside quotes", "\"n\xC3\xA4me\" \"one\ntwo\"",
       "[n\xC3\xA4me]=[one\ntwo]", ""},
      {"empty", "", "", ""},
      {"a lone slash", "/", "", "line 1: something other than a quoted key"},
      {"a quote left open", "\"a\" {\n\"path\" \"/home\n", "[a]{}", "line 2: a quote left open"},
      {"a key left open", "\"a", "", "line 1: a quote left open"},
      {"cut after a key", "\"a\" \"b\"\n\"c\"", "[a]=[b]", "line 2: a key with no value"},
      {"a block left open", "\"a\" { \"b\" \"c\"\n", "[a]{[b]=[c]}", "line 2: a block left open"},
      {"a brace too many", "\"a\" \"b\" }", "[a]=[b]", "line 1: a '}' with no block open"},
      {"an unquoted token", "\"a\" b", "", "line 1: a key with no value"},
      {"binary", std::string("\x00\x01\x02", 3), "", "line 1: something other than a quoted key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const KeyValuesParse parse = ParseKeyValues(c.text);
    EXPECT_EQ(Shown(parse.Root), c.entries);
    EXPECT_EQ(parse.Error, c.error);
  }
}

TEST(KeyValues, NestingStopsAtItsLimit) {
  std::string deepest;
  for (std::size_t i = 0; i < kKeyValuesMaxDepth; ++i) deepest += "\"k\" {";
  EXPECT_EQ(ParseKeyValues(deepest + std::string(kKeyValuesMaxDepth, '}')).Error, "");
  // A million open blocks: refused at the limit, no deeper.
  std::string deeper;
  for (int i = 0; i < 1000000; ++i) deeper += "\"k\"{";
  // No block here is closed, so the depth must be refused before the end of the text is reached.
  // The 32 is spelled out and has to follow kKeyValuesMaxDepth.
  EXPECT_EQ(ParseKeyValues(deeper).Error, "line 1: blocks nested deeper than 32");
}

TEST(KeyValues, KeysAreFoundInAnyLetterCase) {
  const KeyValuesParse parse =
      ParseKeyValues(R"("AppState" { "InstallDir" "XvT" "installdir" "2nd" })");
  const KeyValue* state = parse.Root.Find("appstate");
  ASSERT_NE(state, nullptr);
  ASSERT_NE(state->Find("INSTALLDIR"), nullptr);
  // Of two keys equal but for letter case, the first in the text wins.
  EXPECT_EQ(state->Find("INSTALLDIR")->Value, "XvT");
  EXPECT_EQ(state->Find("path"), nullptr);
  // A plain entry can be searched too: it has no children, so the result is null.
  EXPECT_EQ(state->Find("InstallDir")->Find("x"), nullptr);
}

}  // namespace
}  // namespace quorvex
