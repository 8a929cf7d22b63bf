// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Telling a stream's container from its first bytes, so that the video
// library is only ever given bytes of a known container, read by the one
// demultiplexer made for it. Its own format probing would also try the
// adaptive-streaming and HDS readers, which fetch the addresses a manifest
// names by themselves (file:// included) and crash on some manifests.
// Qt-free; pure.
#pragma once

#include <cstddef>
#include <string_view>

namespace tv {

struct MediaFormat {
  enum class Verdict { Media, NotMedia, NeedMore };
  Verdict verdict = Verdict::NotMedia;
  std::string_view demux;     // the video library's demultiplexer, for Media
  std::string_view avformat;  // the format it is told when demux is "avformat"
  std::string_view name;      // "MPEG-TS", for messages
};

// Enough bytes to decide in every case.
inline constexpr std::size_t kSniffBytes = 512;

// `head` is the start of the body; `complete` when it is the whole body.
// NeedMore only while fewer than kSniffBytes bytes are known and more may come.
MediaFormat sniffMedia(std::string_view head, bool complete);

}  // namespace tv
