// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Turns the bytes of a channel list into UTF-8 text.
#pragma once

#include <string>
#include <string_view>

namespace tv {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no
// sequence cut short.
bool isValidUtf8(std::string_view bytes);

// The list is decided once for the whole document: valid UTF-8 is UTF-8 (a
// leading byte order mark EF BB BF is not text); anything else is the Thai
// code page windows-874 (TIS-620 with its extensions).
enum class ListEncoding { Utf8, CodePage874 };
struct DocumentEncoding {
  ListEncoding encoding;
  std::size_t textStart;  // 3 after a byte order mark, else 0
};
DocumentEncoding documentEncoding(std::string_view document);

// Appends windows-874 bytes as UTF-8, as the C library's iconv decodes them.
// A byte that has no character in that code page becomes U+FFFD, so every
// line survives whatever the bytes are. Each byte is one character and CR and
// LF stay themselves, so a line decodes alone as it would in its document.
void appendCodePage874(std::string_view bytes, std::string& out);

}  // namespace tv
