// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/source/sidx_reader.h"

namespace tv {

namespace {

// Big-endian fields, read with bounds.
struct Cursor {
  std::string_view s;
  std::size_t at = 0;
  bool ok = true;

  std::uint64_t take(std::size_t n) {
    if (!ok || s.size() - at < n) {
      ok = false;
      return 0;
    }
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    at += n;
    return v;
  }
};

}  // namespace

std::optional<std::vector<IndexedPiece>> readSidx(std::string_view bytes, std::uint64_t at, std::size_t maxPieces) {
  // The range may begin with other boxes (a styp): the first sidx is the index.
  for (std::size_t box = 0; bytes.size() - box >= 8;) {
    Cursor c{bytes, box};
    std::uint64_t size = c.take(4);
    const std::string_view type = bytes.substr(box + 4, 4);
    c.take(4);
    if (size == 1) size = c.take(8);
    if (size == 0) size = bytes.size() - box;                                 // to the end
    if (size < c.at - box || size > bytes.size() - box) return std::nullopt;  // cut short, or no box at all
    if (type != "sidx") {
      box += std::size_t(size);
      continue;
    }
    const std::uint64_t version = c.take(1);
    c.take(3 + 4);  // flags, reference_ID
    const std::uint64_t timescale = c.take(4);
    c.take(version == 0 ? 4 : 8);  // earliest presentation time
    const std::uint64_t firstOffset = c.take(version == 0 ? 4 : 8);
    c.take(2);
    const std::uint64_t count = c.take(2);
    if (!c.ok || timescale == 0 || count == 0 || count > maxPieces) return std::nullopt;
    // The pieces follow the index box, `firstOffset` after its end.
    std::uint64_t offset = at + box + size + firstOffset;
    std::vector<IndexedPiece> pieces;
    for (std::uint64_t i = 0; i < count; ++i) {
      const std::uint64_t ref = c.take(4), duration = c.take(4);
      c.take(4);  // stream access point
      const std::uint64_t length = ref & 0x7fffffffu;
      if (!c.ok || (ref >> 31) != 0 || length == 0 || c.at > box + size) return std::nullopt;
      pieces.push_back({offset, length, double(duration) / double(timescale)});
      offset += length;
    }
    return pieces;
  }
  return std::nullopt;
}

}  // namespace tv
