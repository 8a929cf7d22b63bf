// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// What the program is asked to do by its arguments: play one address (as if
// typed in the address box), or print its usage or version and end. Qt-free.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tv {

struct CommandLine {
  enum class Action { Run, Help, Version, Error };
  Action action = Action::Run;
  std::string address = {};  // Run: what to play ("" for the start-up stream)
  std::string error = {};    // Error: what was wrong, in a sentence
};

// args: the arguments after the program's name. --help (-h) and --version
// win wherever they stand before "--"; any other word that starts with '-'
// before "--" is an error, and so is a second address. An argument without a
// URL scheme is a file path (as a file manager passes it): it becomes a
// file:// address, made absolute against cwd. Empty arguments are ignored.
CommandLine parseCommandLine(std::span<const std::string_view> args, std::string_view cwd);

// A local path as a file:// address: absolute against cwd, with every byte
// other than the unreserved ones and '/' percent-encoded.
std::string fileAddress(std::string_view path, std::string_view cwd);

// The text --help prints, for the program called `program`.
std::string usageText(std::string_view program);

}  // namespace tv
