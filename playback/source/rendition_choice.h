// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Which audio rendition to play: the one in the desktop's language where
// there is one, else the one the manifest marks default, else the first.
// Qt-free; pure.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tv {

struct Rendition {
  std::string language;  // as the manifest names it: "th", "en-US"; empty when not given
  bool isDefault = false;
};

// An index into `renditions`, -1 when it is empty. Languages match by their
// primary subtag, ignoring case ("en-GB" is "en").
int chooseRendition(std::span<const Rendition> renditions, std::string_view desktopLanguage);

// The desktop's language from the locale variables, in the order the C
// library reads them (LANGUAGE's first entry, LC_ALL, LC_MESSAGES, LANG):
// "th_TH.UTF-8" is "th"; "C", "POSIX" and unset say none (empty).
std::string desktopLanguage(const char* language, const char* lcAll, const char* lcMessages, const char* lang);

}  // namespace tv
