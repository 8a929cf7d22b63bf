// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "channels/decode.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace tv {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool isContinuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

// Without a code page converter (a C library built without its gconv modules)
// the ASCII bytes still read as themselves and only the others are lost.
std::string byteAsUtf8(iconv_t cd, unsigned char byte) {
  if (byte < 0x80) return std::string(1, static_cast<char>(byte));
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(kReplacement);
  char in[1] = {static_cast<char>(byte)};
  char out[8];
  char* from = in;
  std::size_t inLeft = 1;
  char* put = out;
  std::size_t outLeft = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  // EILSEQ (or EINVAL): the byte is unassigned in the code page.
  if (iconv(cd, &from, &inLeft, &put, &outLeft) == static_cast<std::size_t>(-1) || put == out)
    return std::string(kReplacement);
  return std::string(out, static_cast<std::size_t>(put - out));
}

// The code page has one character per byte, so it is read once into a table
// of 256 texts of at most three bytes; a name then decodes without iconv, on
// any thread, at about a byte a nanosecond (a 50 MB name is read whole each
// time the pointer moves over the panel while it is selected).
struct CodePageTable {
  std::array<std::array<char, 3>, 256> utf8{};
  std::array<std::uint8_t, 256> size{};
  CodePageTable() {
    iconv_t cd = iconv_open("UTF-8", "CP874");
    for (std::size_t b = 0; b < 256; ++b) {
      std::string one = byteAsUtf8(cd, static_cast<unsigned char>(b));
      if (one.size() > 3) one = kReplacement;  // never for this code page
      one.copy(utf8[b].data(), one.size());
      size[b] = static_cast<std::uint8_t>(one.size());
    }
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
};

const CodePageTable& codePage() {
  static const CodePageTable table;
  return table;
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const auto* const end = p + bytes.size();
  while (p != end) {
    const std::uint8_t b = *p;
    if (b < 0x80) {
      ++p;
      continue;
    }
    int tail;
    // The allowed range of the second byte excludes overlong forms (E0, F0),
    // surrogates (ED) and code points above U+10FFFF (F4).
    std::uint8_t lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      tail = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      tail = 2;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      tail = 3;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    } else {
      return false;  // a stray continuation byte, C0, C1 or F5..FF
    }
    if (end - p <= tail) return false;
    if (p[1] < lo || p[1] > hi) return false;
    for (int i = 2; i <= tail; ++i)
      if (!isContinuation(p[i])) return false;
    p += tail + 1;
  }
  return true;
}

DocumentEncoding documentEncoding(std::string_view document) {
  if (!isValidUtf8(document)) return {ListEncoding::CodePage874, 0};
  return {ListEncoding::Utf8, document.starts_with(kBom) ? kBom.size() : 0};
}

void appendCodePage874(std::string_view bytes, std::string& out) {
  const CodePageTable& table = codePage();
  const std::size_t used = out.size();
  out.resize(used + bytes.size() * 3);
  char* put = out.data() + used;
  for (const char c : bytes) {
    const auto b = static_cast<std::uint8_t>(c);
    // All three bytes are copied; the size says how many count.
    std::copy_n(table.utf8[b].data(), 3, put);
    put += table.size[b];
  }
  out.resize(static_cast<std::size_t>(put - out.data()));
}

}  // namespace tv
