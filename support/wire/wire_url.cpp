// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "support/wire/wire_url.h"

namespace tv {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool mustEncode(unsigned char c) {
  if (c <= 0x20 || c >= 0x7F) return true;  // space, controls, DEL, non-ASCII
  constexpr std::string_view kUnsafe = "\"<>\\^`{|}";
  return kUnsafe.find(static_cast<char>(c)) != std::string_view::npos;
}

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Whether the '%' at i starts an escape.
bool startsEscape(std::string_view s, std::size_t i) { return i + 2 < s.size() && isHex(s[i + 1]) && isHex(s[i + 2]); }

// The high half of the byte comes first, as an upper-case digit: 0xE0 gives "%E0", and 0x0A gives
// "%0A" with its leading zero.
void appendEscaped(std::string& out, unsigned char c) {
  out += '%';
  out += kHex[c >> 4];
  out += kHex[c & 0x0F];
}

}  // namespace

std::string wireUrl(const std::string& address) {
  std::string out;
  out.reserve(address.size());
  for (std::size_t i = 0; i < address.size(); ++i) {
    const auto c = static_cast<unsigned char>(address[i]);
    // A '%' that starts an escape is copied alone; its two digits follow as ordinary bytes.
    // Encoding a finished address again therefore changes nothing.
    if (mustEncode(c) || (c == '%' && !startsEscape(address, i)))
      appendEscaped(out, c);
    else
      out += address[i];
  }
  return out;
}

// Call this before wireUrl: the "%3F" made here is then a valid escape and passes through
// unchanged, while wireUrl alone would leave '?' raw.
std::string nameInPath(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (const char ch : name) {
    if (ch == '?' || ch == '#')
      appendEscaped(out, static_cast<unsigned char>(ch));
    else
      out += ch;
  }
  return out;
}

}  // namespace tv
