// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Playlist documents as text: whatever their encoding, as UTF-8. Qt-free; pure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

// UTF-8 with or without a byte order mark stays as it is (without the mark);
// UTF-16 little or big endian, marked or recognised by its zero bytes around
// ASCII text, becomes UTF-8 (an unpaired surrogate becomes U+FFFD). Other
// bytes are kept as they are: the addresses in a playlist are ASCII, and
// their raw bytes are what the server expects back.
std::string playlistTextToUtf8(std::string_view bytes);

// Appends the code point (at most U+10FFFF, no surrogate) as UTF-8.
void appendUtf8(std::string& out, std::uint32_t codePoint);

}  // namespace tv
