// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The ASX part of the playlist reader. Qt-free; pure.
#pragma once

#include <string_view>

#include "playback/playlist/playlist_reader.h"

namespace tv {

// True when the text's first element is <ASX> (after spaces, comments and
// an XML declaration), in any case.
bool isAsx(std::string_view text);

// The entries of an ASX document in UTF-8, in order, resolved against its
// BASE or against `address`; at most kMaxPlaylistEntries addresses in all.
// Reading stops, with what it found so far, once `cancel` fires.
std::vector<Playlist::Entry> readAsxEntries(std::string_view text, std::string_view address,
                                            const Cancellation* cancel = nullptr);

// The first element's name in lower case ("html", "mpd"), or empty.
std::string firstElementName(std::string_view text);

}  // namespace tv
