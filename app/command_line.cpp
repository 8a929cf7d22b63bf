// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "app/command_line.h"

#include <filesystem>

#include "support/text/ascii.h"

namespace tv {

namespace {

// RFC 3986: ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":"
bool hasScheme(std::string_view s) {
  // Only the text before the first ':' is judged. "dir/a:b" is a path because '/' cannot stand in
  // a scheme, while "a:b" counts as an address; "./a:b" names that file instead.
  const auto colon = s.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  if (!isAlpha(s[0])) return false;
  for (std::size_t i = 1; i < colon; ++i) {
    const char c = s[i];
    if (!isAlnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

CommandLine failed(std::string error) { return {.action = CommandLine::Action::Error, .error = std::move(error)}; }

}  // namespace

std::string fileAddress(std::string_view path, std::string_view cwd) {
  std::filesystem::path p(path);
  // This works on the text alone: the file need not exist and links are not resolved. "../a.asx"
  // against "/home/u" becomes "/home/a.asx". The result is only absolute if cwd is.
  if (p.is_relative()) p = std::filesystem::path(cwd) / p;
  const std::string absolute = p.lexically_normal().string();
  // The absolute path brings the third slash, which leaves the host part empty.
  std::string out = "file://";
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char ch : absolute) {
    // A plain char may be negative, and shifting it would then index outside kHex. Each byte is
    // encoded by itself: a space, 0x20, becomes "%20", and a two-byte UTF-8 letter becomes two
    // such groups.
    const auto c = static_cast<unsigned char>(ch);
    if (isAlnum(ch) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

CommandLine parseCommandLine(std::span<const std::string_view> args, std::string_view cwd) {
  CommandLine result;
  bool optionsEnded = false;
  bool haveAddress = false;
  // Held until the loop ends, so that a later --help or --version still wins over it. The first
  // error found is the one reported.
  std::string error;
  for (const std::string_view arg : args) {
    if (arg.empty()) continue;
    // A lone "-" comes in here as well and is an unknown option. After "--" a file name such as
    // "-a.asx" passes on to the address part.
    if (!optionsEnded && arg.front() == '-') {
      if (arg == "--") {
        optionsEnded = true;
      } else if (arg == "--help" || arg == "-h") {
        // Returning at once drops any address or error gathered so far, and of --help and
        // --version the earlier one decides.
        return {.action = CommandLine::Action::Help};
      } else if (arg == "--version") {
        return {.action = CommandLine::Action::Version};
      } else if (error.empty()) {
        error = "unknown option \"" + std::string(arg) + "\"";
      }
      continue;
    }
    if (haveAddress) {
      if (error.empty()) error = "one address at most";
      continue;
    }
    haveAddress = true;
    // Reached for the first address only, so a second one never replaces it.
    result.address = hasScheme(arg) ? std::string(arg) : fileAddress(arg, cwd);
  }
  if (!error.empty()) return failed(std::move(error));
  return result;
}

std::string usageText(std::string_view program) {
  const std::string p(program);
  return "Usage: " + p + " [ADDRESS]\n" +
         "A skinned viewer for internet television channels.\n"
         "\n"
         "  ADDRESS     a stream or playlist to play, as if typed in the address box\n"
         "              (http, https, mms, ..., or a local file); when Telvane is\n"
         "              already running, it plays there and that window comes up\n"
         "  --help      print this text and end\n"
         "  --version   print the version and end\n";
}

}  // namespace tv
