// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The segment index box ('sidx') of an ISO base media file: where each of
// the file's pieces (a moof and its mdat) lies, and how long it plays. A DASH
// SegmentBase names the range that holds it; its references become byte
// ranges fetched one by one. Qt-free; pure.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tv {

struct IndexedPiece {
  std::uint64_t offset = 0;  // of its first byte in the file
  std::uint64_t length = 0;
  double seconds = 0;
};

// `bytes` are the file's bytes from offset `at` on (the index range). Null
// when they hold no whole sidx, or one that refers to further indexes (a
// nested index is not followed), to nothing, or to more than `maxPieces`:
// the file then plays whole.
std::optional<std::vector<IndexedPiece>> readSidx(std::string_view bytes, std::uint64_t at, std::size_t maxPieces);

}  // namespace tv
