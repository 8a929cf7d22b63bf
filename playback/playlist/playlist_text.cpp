// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/playlist/playlist_text.h"

#include <algorithm>
#include <cstdint>

namespace tv {

// Turns playlist bytes of unknown encoding into UTF-8 text. The entry point, playlistTextToUtf8,
// looks for a byte order mark first, then for the zero-byte pattern of unmarked UTF-16, and copies
// everything else through. Both UTF-16 paths meet in fromUtf16, which joins surrogate pairs and
// hands each code point to appendUtf8. No state is kept between calls.
void appendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

namespace {

std::string fromUtf16(std::string_view b, bool bigEndian) {
  std::string out;
  out.reserve(b.size() / 2);
  const auto unit = [&](std::size_t i) -> std::uint32_t {
    const auto hi = static_cast<unsigned char>(b[bigEndian ? i : i + 1]);
    const auto lo = static_cast<unsigned char>(b[bigEndian ? i + 1 : i]);
    return (std::uint32_t{hi} << 8) | lo;
  };
  // An odd last byte is dropped, since a unit needs two.
  for (std::size_t i = 0; i + 1 < b.size(); i += 2) {
    const std::uint32_t u = unit(i);
    if (u >= 0xD800 && u < 0xDC00 && i + 3 < b.size()) {
      const std::uint32_t low = unit(i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The extra step of 2 keeps the low
        // half from being read again as unpaired.
        appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    appendUtf8(out, (u >= 0xD800 && u < 0xE000) ? 0xFFFD : u);
  }
  return out;
}

// Without a mark: every other byte of the first few characters is zero and
// the rest is printable ASCII ("<\0A\0S\0X\0" is little endian).
bool looksLikeUtf16(std::string_view b, bool bigEndian) {
  // At most eight whole units are looked at, so non-ASCII titles further on do not spoil the
  // match.
  const std::size_t n = std::min<std::size_t>(b.size() & ~std::size_t{1}, 16);
  if (n < 4) return false;
  for (std::size_t i = 0; i < n; i += 2) {
    const auto zero = static_cast<unsigned char>(b[bigEndian ? i : i + 1]);
    const auto ascii = static_cast<unsigned char>(b[bigEndian ? i + 1 : i]);
    if (zero != 0 || ascii == 0 || ascii >= 0x80) return false;
  }
  return true;
}

}  // namespace

std::string playlistTextToUtf8(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return std::string(bytes.substr(3));
  // The mark is cut off here, or fromUtf16 would put U+FEFF before the first line.
  if (bytes.starts_with("\xFF\xFE")) return fromUtf16(bytes.substr(2), false);
  if (bytes.starts_with("\xFE\xFF")) return fromUtf16(bytes.substr(2), true);
  if (looksLikeUtf16(bytes, false)) return fromUtf16(bytes, false);
  if (looksLikeUtf16(bytes, true)) return fromUtf16(bytes, true);
  return std::string(bytes);
}

}  // namespace tv
