/*
 * Checks how the command line becomes a request, and what text and exit status a request gets when
 * no window is needed. The first test feeds argument lists to ReadProgramArguments and compares
 * the fields of the ProgramRequest it returns. The second pins the whole of ProgramUsage for both
 * systems. The last gives AnswerWithoutWindow hand-made requests, so it does not depend on the
 * parsing. The platform is passed in as a value, so both systems' rules are checked whichever one
 * runs the tests. The tests share no state and may run in any order.
 */
#include "behaviour/Arguments.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "version/Version.h"

namespace quorvex {
namespace {

using Action = ProgramRequest::Action;

// The rows also pin which answer wins when several are asked for: a usage error beats help, help
// beats version, and version beats showing the backups. Position does not decide it: "--help
// --bogus" is an error though help came first, and "ace.plt --help" is help with the file dropped.
// So the action can be settled only after the whole list is read.
TEST(ProgramArguments, WhatTheyAskFor) {
  struct Case {
    // Without the program's own name: the empty list stands for a start with no arguments.
    std::vector<std::string> arguments;
    Platform platform;
    // Rows with three values leave ToolkitOptions empty, and that is compared too. So "-platform
    // offscreen --version" also checks that the Qt options are dropped once no window is to open.
    ProgramRequest expected;
  };
  using Options = std::vector<std::string>;
  const Platform posix = Platform::Posix;
  const Platform windows = Platform::Windows;
  // After "--" everything is a file, even a second "--": in "a.plt -- --" the first ends the
  // options and the second counts as another file, hence "only one FILE". A lone "-" is a file as
  // well. A Qt option that needs a value takes the next argument whatever it looks like, so
  // "-geometry -reverse" is one option with its value. Names match whole, so "-stylish" is not
  // "-style", and "=value" is accepted for some options only: "-stylesheet=a.qss" passes,
  // "-platform=offscreen" does not.
  const Case cases[] = {
      {{}, posix, {Action::Run, "", ""}},
      {{"ace.plt"}, posix, {Action::Run, "ace.plt", ""}},
      {{"C:\\Games\\ace.plt"}, windows, {Action::Run, "C:\\Games\\ace.plt", ""}},
      {{"-"}, posix, {Action::Run, "-", ""}},
      {{"--help"}, posix, {Action::Help, "", ""}},
      {{"--help"}, windows, {Action::Help, "", ""}},
      {{"--version"}, posix, {Action::Version, "", ""}},
      {{"--version", "--help"}, posix, {Action::Help, "", ""}},
      {{"ace.plt", "--help"}, posix, {Action::Help, "", ""}},
      {{"/?"}, windows, {Action::Help, "", ""}},
      {{"/?"}, posix, {Action::Run, "/?", ""}},
      {{"--bogus"}, posix, {Action::UsageError, "", "unknown option --bogus"}},
      {{"-h"}, windows, {Action::UsageError, "", "unknown option -h"}},
      {{"--help", "--bogus"}, posix, {Action::UsageError, "", "unknown option --bogus"}},
      {{"a.plt", "b.plt"}, posix, {Action::UsageError, "", "only one FILE"}},
      {{"a.plt", "b.plt", "--help"}, windows, {Action::UsageError, "", "only one FILE"}},
      {{"--", "--help"}, posix, {Action::Run, "--help", ""}},
      {{"--", "--help"}, windows, {Action::Run, "--help", ""}},
      {{"--", "/?"}, windows, {Action::Run, "/?", ""}},
      {{"--", "-x.plt"}, windows, {Action::Run, "-x.plt", ""}},
      {{"--", "a.plt", "b.plt"}, posix, {Action::UsageError, "", "only one FILE"}},
      {{"a.plt", "--", "--"}, posix, {Action::UsageError, "", "only one FILE"}},
      // Qt's own options go to Qt on POSIX, each with its value; Windows has no Qt.
      {{"-style", "Fusion", "ace.plt"},
       posix,
       {Action::Run, "ace.plt", "", Options{"-style", "Fusion"}}},
      {{"--platform", "offscreen", "-reverse", "--style=Fusion", "-stylesheet=a.qss"},
       posix,
       {Action::Run, "", "",
        Options{"--platform", "offscreen", "-reverse", "--style=Fusion", "-stylesheet=a.qss"}}},
      {{"-platform", "offscreen", "--version"}, posix, {Action::Version, "", ""}},
      {{"-geometry", "-reverse", "a.plt"},
       posix,
       {Action::Run, "a.plt", "", Options{"-geometry", "-reverse"}}},
      {{"-qwindowtitle", "Wedge", "-widgetcount", "-qmljsdebugger=port:1234"},
       posix,
       {Action::Run, "", "",
        Options{"-qwindowtitle", "Wedge", "-widgetcount", "-qmljsdebugger=port:1234"}}},
      {{"ace.plt", "-style"}, posix, {Action::UsageError, "", "option -style needs a value"}},
      {{"-style", "Fusion"}, windows, {Action::UsageError, "", "unknown option -style"}},
      {{"-reverse"}, windows, {Action::UsageError, "", "unknown option -reverse"}},
      {{"--", "-reverse"}, posix, {Action::Run, "-reverse", ""}},
      {{"-stylish"}, posix, {Action::UsageError, "", "unknown option -stylish"}},
      {{"-platform=offscreen"},
       posix,
       {Action::UsageError, "", "unknown option -platform=offscreen"}},
      {{"--show-backups"}, posix, {Action::ShowBackups, "", ""}},
      {{"--show-backups"}, windows, {Action::ShowBackups, "", ""}},
      {{"--show-backups", "--version"}, posix, {Action::Version, "", ""}},
      {{"--show-backups", "--bogus"}, windows, {Action::UsageError, "", "unknown option --bogus"}},
  };
  for (const Case& c : cases) {
    std::string label;
    for (const std::string& argument : c.arguments) label += argument + " ";
    // Made inside the loop so that each label ends with its row. The platform is part of it
    // because the same arguments appear for both systems; for the empty list it is all there is.
    SCOPED_TRACE(label + (c.platform == windows ? "(Windows)" : "(POSIX)"));
    const ProgramRequest request = ReadProgramArguments(c.arguments, c.platform);
    // As numbers, so that a failure prints something readable for the enumeration.
    EXPECT_EQ(static_cast<int>(request.What), static_cast<int>(c.expected.What));
    EXPECT_EQ(request.File, c.expected.File);
    EXPECT_EQ(request.Error, c.expected.Error);
    // Order counts here: a value has to stay right behind its option.
    EXPECT_EQ(request.ToolkitOptions, c.expected.ToolkitOptions);
  }
}

// On Linux columns for a terminal, with Qt's options; on Windows, for a box in a
// proportional font, a line each, named as the program's file.
TEST(ProgramArguments, UsageForEachSystem) {
  // Compared as one string, so spacing and the final line break are pinned as well. A new option
  // needs its line in both texts.
  EXPECT_EQ(ProgramUsage(Platform::Posix),
            "Usage: quorvex [FILE]\n"
            "Edits the name and rating of an XvT pilot file (.plt) and lists its mission scores.\n"
            "\n"
            "  FILE            a pilot file to load at start-up, in place of the first dialog\n"
            "  --help          show this help and exit\n"
            "  --version       show the version and exit\n"
            "  --show-backups  open the folder of the pilots' backups and exit\n"
            "\n"
            "Qt's own options (-style NAME, -platform NAME, -reverse and the rest of its list)\n"
            "are handed to Qt.\n");
  // No paragraph on Qt here, in step with the first test, where "-style" is an unknown option on
  // Windows.
  const std::string windows = ProgramUsage(Platform::Windows);
  EXPECT_EQ(windows,
            "Usage: quorvex.exe [FILE]\n"
            "Edits the name and rating of an XvT pilot file (.plt) and lists its mission scores.\n"
            "\n"
            "FILE - a pilot file to load at start-up, in place of the first dialog\n"
            "/? or --help - show this help and exit\n"
            "--version - show the version and exit\n"
            "--show-backups - open the folder of the pilots' backups and exit\n");
  // The text above already meets this. It is there for later edits: a help line laid out in
  // columns fails even when the expected text is changed along with it.
  EXPECT_EQ(windows.find("  "), std::string::npos) << "spaces lined up as columns";
}

// What each window program says, and ends with, when it is asked for no window.
TEST(ProgramArguments, AnsweredWithoutAWindow) {
  struct Case {
    ProgramRequest request;
    // Empty means there is nothing to say and the program goes on to its window.
    std::optional<std::string> text;
    bool error;
    int status;
  };
  // Taken from ProgramUsage rather than written out, so these rows check only what is put around
  // the usage text; its wording is pinned in the test above.
  const std::string usage = ProgramUsage(Platform::Windows);
  const Case cases[] = {
      {{Action::Run, "ace.plt", ""}, std::nullopt, false, 0},
      {{Action::Help, "", ""}, usage, false, 0},
      {{Action::Version, "", ""}, std::string("quorvex ") + kVersion, false, 0},
      {{Action::UsageError, "", "unknown option --bogus"},
       "quorvex.exe: unknown option --bogus\n" + usage,
       true,
       2},
  };
  for (const Case& c : cases) {
    // The last argument shows up in no expected text: none of these four actions may let it into
    // the answer.
    const auto answer = AnswerWithoutWindow(c.request, Platform::Windows, "unused");
    // Stops the test on a mismatch, so that *c.text below is never read from an empty optional.
    ASSERT_EQ(answer.has_value(), c.text.has_value()) << c.request.Error;
    // Both are empty for a plain run, so the error and status in that row are not compared.
    if (!answer) continue;
    EXPECT_EQ(answer->Text, *c.text);
    EXPECT_EQ(answer->Error, c.error);
    EXPECT_EQ(answer->Status, c.status);
  }
}

}  // namespace
}  // namespace quorvex
