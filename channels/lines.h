// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The line rule of a channel list: how its bytes become lines.
#pragma once

#include <cstddef>
#include <string_view>

namespace tv {

// The bytes that count as text: everything before the first end-of-file
// marker 0x1A, or all of them when there is none.
std::string_view textBeforeEndMarker(std::string_view bytes);

// One line of a text. A CR, a CR LF pair and a lone LF each end a line; LF CR
// is two line ends (the LF ends one line, the CR the next, empty one). The
// terminator is not part of the line; the last line needs none. An empty text
// has no line and a final terminator gives no empty last line; empty lines
// elsewhere count. Lines are not trimmed.
struct Line {
  std::size_t end;   // one past the line's last byte
  std::size_t next;  // where the next line starts; the text's size after the last
};

// The line that starts at start (start < text.size()).
Line lineAt(std::string_view text, std::size_t start);

}  // namespace tv
