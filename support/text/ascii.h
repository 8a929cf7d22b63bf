// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// ASCII character tests and case folding for the protocol words of playlists,
// manifests, addresses and logs. Unlike <cctype> they do not follow the
// locale, which the Qt host sets from the desktop: in a Latin-1 locale
// std::tolower would change the bytes of UTF-8 text, and std::isalpha would
// take them for letters.
#pragma once

#include <string>
#include <string_view>

namespace tv {

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool isAlnum(char c) { return isAlpha(c) || isDigit(c); }
constexpr char toLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The text with A-Z lowered; every other byte as it was.
std::string lowered(std::string_view text);
// Equal, or starting with the prefix, when A-Z and a-z count as the same.
bool equalNoCase(std::string_view a, std::string_view b);
bool startsWithNoCase(std::string_view text, std::string_view prefix);

}  // namespace tv
