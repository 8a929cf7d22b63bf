// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using Action = tv::CommandLine::Action;

// One row of the table. The address is compared only when the action is Run, so the other rows
// leave it empty.
struct Case {
  const char* name;
  std::vector<std::string_view> args;
  Action action;
  std::string address;  // for Run
};

class CommandLineParse : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineParse, ActsAsAsked) {
  const Case& c = GetParam();
  // The second argument is the directory that relative paths start from: "../a/./ch 1#.asx"
  // resolves to /home/u/a/ch 1#.asx, and then the space and the # are escaped as %20 and %23.
  const tv::CommandLine got = tv::parseCommandLine(c.args, "/home/u/Videos");
  EXPECT_EQ(got.action, c.action) << got.error;
  if (c.action == Action::Run) {
    EXPECT_EQ(got.address, c.address);
  }
  // Only the presence of a message is checked, so its wording can change freely.
  if (c.action == Action::Error) {
    EXPECT_FALSE(got.error.empty());
  }
}

// Addresses with a scheme pass through untouched, even with a space in them, while paths become
// escaped file URLs. A scheme cannot start with a digit, so "1x:2.pls" counts as a file name. Row
// names become test names, so they must be unique and free of spaces or hyphens.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineParse,
    ::testing::Values(
        Case{"Nothing", {}, Action::Run, ""}, Case{"EmptyArgumentIgnored", {""}, Action::Run, ""},
        Case{"UrlAsGiven", {"http://h:1/a b.asx?x=1#f"}, Action::Run, "http://h:1/a b.asx?x=1#f"},
        Case{"MmsScheme", {"mms://h/live"}, Action::Run, "mms://h/live"},
        Case{"FileUrlAsGiven", {"file:///tmp/x.asx"}, Action::Run, "file:///tmp/x.asx"},
        Case{"AbsolutePath", {"/tmp/list.m3u8"}, Action::Run, "file:///tmp/list.m3u8"},
        Case{"RelativePathAgainstCwd", {"../a/./ch 1#.asx"}, Action::Run, "file:///home/u/a/ch%201%23.asx"},
        Case{"NotASchemeBeforeColon", {"1x:2.pls"}, Action::Run, "file:///home/u/Videos/1x%3A2.pls"},
        Case{"Help", {"--help"}, Action::Help, ""}, Case{"ShortHelp", {"-h"}, Action::Help, ""},
        Case{"Version", {"--version"}, Action::Version, ""},
        Case{"HelpWinsOverAddressAndError", {"http://h/", "--bogus", "--help"}, Action::Help, ""},
        Case{"DashDashEndsOptions", {"--", "--version"}, Action::Run, "file:///home/u/Videos/--version"},
        Case{"UnknownOption", {"--fullscreen"}, Action::Error, ""},
        Case{"TwoAddresses", {"http://a/", "http://b/"}, Action::Error, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
