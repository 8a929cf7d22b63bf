// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The variants an HLS master playlist lists, in its order, with the picture
// height and bandwidth each one declares. The segment reader numbers its
// programs in the same order. Qt-free; pure.
#pragma once

#include <string_view>
#include <vector>

#include "playback/source/variant_choice.h"

namespace tv {

// Every #EXT-X-STREAM-INF followed by its address line: RESOLUTION's height
// (0 when absent or malformed) and BANDWIDTH (0 likewise). Attributes in any
// order, CRLF or LF, a byte-order mark; empty for a media playlist.
std::vector<Variant> readHlsVariants(std::string_view text);

}  // namespace tv
