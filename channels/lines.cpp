// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "channels/lines.h"

namespace tv {

std::string_view textBeforeEndMarker(std::string_view bytes) {
  // Sequential text input on the platform the lists were made for stopped at
  // a Ctrl-Z (the DOS end-of-file convention); lists written there may carry
  // one, with padding or junk behind it.
  return bytes.substr(0, bytes.find('\x1A'));
}

Line lineAt(std::string_view text, std::size_t start) {
  const std::size_t size = text.size();
  for (std::size_t p = start; p != size; ++p) {
    const char b = text[p];
    if (b != '\r' && b != '\n') continue;
    const bool pair = b == '\r' && p + 1 != size && text[p + 1] == '\n';
    return Line{p, p + (pair ? 2 : 1)};
  }
  return Line{size, size};
}

}  // namespace tv
