// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/source/rendition_choice.h"

#include "support/text/ascii.h"

namespace tv {

namespace {

// Stops at the first character that is no letter, so "en-US", "en_GB.UTF-8" and "EN" all give
// "en".
std::string primary(std::string_view tag) {
  std::string out;
  for (const char c : tag) {
    if (!isAlpha(c)) break;
    out += toLower(c);
  }
  return out;
}

}  // namespace

int chooseRendition(std::span<const Rendition> renditions, std::string_view desktopLanguage) {
  const std::string wanted = primary(desktopLanguage);
  int chosen = -1;
  for (std::size_t i = 0; i < renditions.size(); ++i) {
    if (!wanted.empty() && primary(renditions[i].language) == wanted) return int(i);
    // The first rendition stands in until a default one replaces it; later defaults do not, so the
    // first default wins. A language match further on still returns ahead of it.
    if (chosen < 0 || (renditions[i].isDefault && !renditions[std::size_t(chosen)].isDefault)) chosen = int(i);
  }
  return chosen;
}

std::string desktopLanguage(const char* language, const char* lcAll, const char* lcMessages, const char* lang) {
  for (const char* value : {language, lcAll, lcMessages, lang}) {
    if (!value || !*value) continue;
    const std::string_view v(value);
    // The first variable that is set decides here: "C" ends the search even when a later one names
    // a language.
    if (v == "C" || v == "POSIX" || v.starts_with("C.")) return {};
    const std::string code = primary(v);
    if (!code.empty()) return code;
  }
  return {};
}

}  // namespace tv
