// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// What one adaptive stream may cost us, whatever its server sends. One table,
// so that the README and the code say the same. Qt-free.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace tv {

struct SourceBounds {
  std::size_t manifestBytes;         // one playlist or MPD, as fetched
  std::size_t manifestEntries;       // its addresses (HLS) or elements (DASH)
  std::chrono::milliseconds reload;  // the least time between two fetches of one manifest
  std::size_t keyBytes;              // an AES-128 key is this long, exactly
  std::uint64_t segmentBytes;        // one segment, init map or key
  std::size_t aheadBytes;            // remuxed bytes held for the video library at most
  std::chrono::seconds aheadTime;    // media handed to the video library ahead of the clock at most
};

inline constexpr SourceBounds kSourceBounds{
    .manifestBytes = std::size_t{1} << 20,
    .manifestEntries = 20000,
    .reload = std::chrono::milliseconds(1000),
    .keyBytes = 16,
    .segmentBytes = std::uint64_t{64} << 20,
    .aheadBytes = std::size_t{1} << 20,
    .aheadTime = std::chrono::seconds(10),
};

}  // namespace tv
