// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "demo/options.h"

#include <array>
#include <charconv>
#include <utility>

namespace demo {

// Walks the arguments once from left to right, filling an Options that starts from its defaults
// and turning mode names into enum values through a table. The first problem ends the parse and
// drops what was read so far. The error text tells the caller which kind of end it was: empty for
// a request for help, filled for a mistake. An option given twice keeps its last value.
const char* const kUsage =
    "usage: telvane-demo-server [--port N] [--media DIR] [--list FILE] [--log FILE]\n"
    "                           [--list-mode MODE] [--pace-all]\n"
    "  Serves the demo channels on 127.0.0.1 only (default port 8470).\n"
    "  --media DIR      folder of the sample streams (default: the current folder)\n"
    "  --list FILE      serve this file's bytes as /tesmo/list.txt\n"
    "  --log FILE       append the request log here (default: standard output);\n"
    "                   one line per request: METHOD TARGET STATUS ('-': no answer)\n"
    "  --list-mode MODE what /tesmo/list.txt does: ok (default), 404, 500, cut,\n"
    "                   silent, huge, junk, loop, slow\n"
    "  --pace-all       send WMV/ASF files at real-time pace too (MPEG-TS always is)\n";

namespace {

// Names match in full and by case. A new ListMode needs a row here, a larger array count and a
// case in serveList().
constexpr std::array<std::pair<const char*, ListMode>, 9> kModes{{
    {"ok", ListMode::Ok},
    {"404", ListMode::NotFound},
    {"500", ListMode::ServerError},
    {"cut", ListMode::Cut},
    {"silent", ListMode::Silent},
    {"huge", ListMode::Huge},
    {"junk", ListMode::Junk},
    {"loop", ListMode::Loop},
    {"slow", ListMode::Slow},
}};

}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  error.clear();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Help counts only when the parse reaches it: a bad argument before it is reported instead.
    if (a == "--help" || a == "-h") return std::nullopt;
    if (a == "--pace-all") {
      o.paceAll = true;
      continue;
    }
    // Unknown names are refused before a value is looked for, so a mistyped last option is called
    // unknown, not short of a value. It also leaves --list-mode as the only option for the final
    // else below.
    if (a != "--port" && a != "--media" && a != "--list" && a != "--log" && a != "--list-mode") {
      error = "unknown argument: " + a;
      return std::nullopt;
    }
    if (i + 1 >= args.size()) {
      error = a + " needs a value";
      return std::nullopt;
    }
    // The next argument is the value whatever it looks like: "--log --pace-all" logs to a file
    // named "--pace-all".
    const std::string& v = args[++i];
    if (a == "--port") {
      int port = 0;
      const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), port);
      // from_chars stops at the first non-digit, so "80x" is caught by the end check, "70000" by
      // the range and a number too big for int by ec.
      if (ec != std::errc{} || end != v.data() + v.size() || port < 1 || port > 65535) {
        error = "not a port number: " + v;
        return std::nullopt;
      }
      o.port = port;
    } else if (a == "--media") {
      o.mediaDir = v;
    } else if (a == "--list") {
      o.listFile = v;
    } else if (a == "--log") {
      o.logFile = v;
    } else {
      bool known = false;
      for (const auto& [name, mode] : kModes) {
        if (v == name) {
          o.listMode = mode;
          known = true;
        }
      }
      if (!known) {
        error = "unknown list mode: " + v;
        return std::nullopt;
      }
    }
  }
  return o;
}

}  // namespace demo
