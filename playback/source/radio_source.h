// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// An Icecast or Shoutcast station: the sound with the metadata blocks the
// server interleaves (every icy-metaint bytes) taken out, and each new
// StreamTitle handed on as plain, bounded text. Qt-free; the stream is read
// by one thread at a time, and `onTitle` is called on that thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "playback/playlist/remote_stream.h"

namespace tv {

// The longest title shown, in bytes of UTF-8.
inline constexpr std::size_t kMaxStationTitle = 160;

// The StreamTitle of one metadata block ("StreamTitle='Artist - Song';"):
// control characters dropped, Latin-1 taken as such when it is not UTF-8,
// cut to kMaxStationTitle on a character's boundary. Empty when there is none.
std::string stationTitle(std::string_view block);

// `stream` must have an icyMetaInterval().
std::unique_ptr<RemoteStream> openRadio(std::unique_ptr<RemoteStream> stream,
                                        std::function<void(const std::string& title)> onTitle);

}  // namespace tv
