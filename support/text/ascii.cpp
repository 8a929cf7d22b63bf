// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "support/text/ascii.h"

#include <algorithm>

namespace tv {

std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = toLower(c);
  return out;
}

bool equalNoCase(std::string_view a, std::string_view b) {
  // The sizes must be compared first: std::equal with three iterators reads as many characters of
  // b as a has.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return toLower(x) == toLower(y); });
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  // An empty prefix matches any text, and a text shorter than the prefix never matches.
  return text.size() >= prefix.size() && equalNoCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace tv
