// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Reading the playlists that channel servers publish: ASX (with ENTRY, REF,
// ENTRYREF and BASE), M3U and M3U8, PLS and the older "[Reference]" form,
// whatever the name they are served under. Qt-free; pure; never fails.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "playback/playlist/playlist_limits.h"

namespace tv {

class Cancellation;

// Why a document gives nothing to play: one that is no playlist this
// player reads, or, from the address opener, a playlist that leads nowhere.
enum class PlaylistProblem : std::uint8_t {
  None,
  Empty,       // an empty document
  WebPage,     // an HTML page
  Unreadable,  // neither a stream nor a playlist this player can read
  // Adaptive-streaming manifests read as playlists (HLS and DASH play when
  // the body's head tells them first).
  Hls,
  Dash,
  SmoothStreaming,
  Hds,
  TooLarge,       // larger than kMaxPlaylistBytes
  NestedTooDeep,  // ENTRYREFs deeper than kMaxPlaylistDepth, or more than kMaxPlaylistFetches
  NoEntries,      // a playlist without an entry
};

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
  // Why a document that is not a playlist cannot be played; None when it is one.
  PlaylistProblem problem = PlaylistProblem::None;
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

}  // namespace tv
