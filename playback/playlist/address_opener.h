// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Opening a server's http:// or https:// address the way the player needs
// it: a playlist is read and its ENTRYREFs are fetched and expanded in place;
// a stream of a known container is handed on, still open; anything else is
// not played; an adaptive-streaming manifest (HLS, DASH) is handed on, still
// open, for the media-source layer. Qt-free; blocks on the network through a
// StreamOpener.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "playback/playlist/manifest_sniff.h"
#include "playback/playlist/playlist_limits.h"
#include "playback/playlist/playlist_reader.h"
#include "playback/playlist/remote_stream.h"

namespace tv {

struct OpenedAddress {
  enum class Kind { Media, Manifest, Entries, Failed };
  Kind kind = Kind::Failed;
  std::unique_ptr<RemoteStream> stream;             // Media: open, nothing consumed yet
  std::string demux;                                // Media: the demultiplexer for its container
  std::string avformat;                             // Media: its format name when demux is "avformat"
  ManifestKind manifest = ManifestKind::None;       // Manifest: which; `stream` is its body, nothing consumed
  std::vector<std::string> entries;                 // Entries: the addresses to try in order, not vetted yet
  StreamError error;                                // Failed: why, when the stream failed ...
  PlaylistProblem problem = PlaylistProblem::None;  // ... or when its playlist led nowhere
};

// Blocks until the address is open, read or failed, or `cancel` fires
// (then Failed). A redirect to an address our client does not read
// (mms://) comes back as one entry.
OpenedAddress openAddress(const std::string& address, StreamOpener& opener,
                          const std::shared_ptr<Cancellation>& cancel);

}  // namespace tv
