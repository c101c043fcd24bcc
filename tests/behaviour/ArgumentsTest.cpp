#include "behaviour/Arguments.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

using Action = ProgramRequest::Action;

TEST(ProgramArguments, WhatTheyAskFor) {
  struct Case {
    std::vector<std::string> arguments;
    Platform platform;
    ProgramRequest expected;
  };
  const Platform posix = Platform::Posix;
  const Platform windows = Platform::Windows;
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
  };
  for (const Case& c : cases) {
    std::string label;
    for (const std::string& argument : c.arguments) label += argument + " ";
    SCOPED_TRACE(label + (c.platform == windows ? "(Windows)" : "(POSIX)"));
    const ProgramRequest request = ReadProgramArguments(c.arguments, c.platform);
    EXPECT_EQ(static_cast<int>(request.What), static_cast<int>(c.expected.What));
    EXPECT_EQ(request.File, c.expected.File);
    EXPECT_EQ(request.Error, c.expected.Error);
  }
}

}  // namespace
}  // namespace quorvex
