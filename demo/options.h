// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The demo server's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace demo {

// What /tesmo/list.txt does, so the program's failure handling can be tried.
enum class ListMode { Ok, NotFound, ServerError, Cut, Silent, Huge, Junk, Loop, Slow };

struct Options {
  int port = 8470;
  std::string mediaDir = ".";
  std::string listFile;  // empty: the catalogue's names
  std::string logFile;   // empty: standard output
  ListMode listMode = ListMode::Ok;
  bool paceAll = false;  // send whole files (WMV) at real-time pace too
};

extern const char* const kUsage;

// Parses argv[1..]. On a bad or unknown argument returns nullopt and sets
// error; "--help" returns nullopt with an empty error.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

}  // namespace demo
