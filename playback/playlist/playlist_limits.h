// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// How far a server's playlists may reach. A playlist may name playlists,
// which may name themselves: these bound the reader, the opener and the
// session alike, so that no server can make any of them work without end.
#pragma once

#include <cstddef>

namespace tv {

// Playlists within playlists: ENTRYREFs within ENTRYREFs while one address
// is read, and entries that are playlists again while the session plays.
inline constexpr int kMaxPlaylistDepth = 5;
// Addresses kept from one playlist, and entries one session holds in all.
inline constexpr std::size_t kMaxPlaylistEntries = 1000;
// The bytes of one playlist document.
inline constexpr std::size_t kMaxPlaylistBytes = std::size_t{4} << 20;
// ENTRYREFs fetched while one address is read.
inline constexpr int kMaxPlaylistFetches = 20;

}  // namespace tv
