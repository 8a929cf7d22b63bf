// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Reading the playlists that channel servers publish: ASX (with ENTRY, REF,
// ENTRYREF and BASE), M3U and M3U8, PLS and the older "[Reference]" form,
// whatever the name they are served under. Qt-free; pure; never fails.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tv {

class Cancellation;

struct Playlist {
  struct Entry {
    // The entry's addresses, resolved: an ASX entry lists alternatives, each
    // tried in turn; the other forms give one.
    std::vector<std::string> refs;
    // An ASX ENTRYREF: a playlist whose entries take this entry's place.
    bool playlistRef = false;
  };
  enum class Format { NotAPlaylist, Asx, M3u, Pls, Reference };
  Format format = Format::NotAPlaylist;
  std::vector<Entry> entries;
  // Why a document that is not a playlist cannot be played, in plain words
  // ("an HLS stream, which this player does not play"); empty when it is one.
  std::string problem;
};

// Reads `bytes` (any of the encodings playlistTextToUtf8 takes) fetched from
// `address`, against which relative references resolve (or against the
// playlist's BASE). Tags, attribute names and keys are matched in any case;
// XML entities and character references are decoded; CRLF, LF and CR all end
// lines; a missing end tag ends its element at the next one or at the end.
// At most kMaxPlaylistEntries addresses are kept, and each step takes time in
// proportion to what it reads. Reading stops, with what it found so far, once
// `cancel` fires (a new address or the program's end).
Playlist readPlaylist(std::string_view bytes, std::string_view address, const Cancellation* cancel = nullptr);

inline constexpr std::size_t kMaxPlaylistEntries = 1000;

}  // namespace tv
