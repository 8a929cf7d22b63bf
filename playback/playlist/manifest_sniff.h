// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Telling an adaptive-streaming manifest (HLS, DASH) from its first bytes,
// and reading a manifest for the marks of protection, which this player does
// not play. Qt-free; pure.
#pragma once

#include <cstddef>
#include <string_view>

namespace tv {

enum class ManifestKind { None, Hls, Dash };

// Enough of a body to tell a manifest.
inline constexpr std::size_t kSniffManifestBytes = 512;

// HLS: "#EXTM3U" first (after a byte-order mark and blank space) with an
// "#EXT-X-" tag in `head`; DASH: an <MPD root element (after the XML
// declaration, comments and processing instructions).
ManifestKind sniffManifest(std::string_view head);

// Whether a manifest's text marks its media as protected: an HLS key of any
// method but NONE or AES-128, or of a KEYFORMAT other than "identity"; a
// DASH ContentProtection element.
bool manifestIsProtected(ManifestKind kind, std::string_view text);

// How many entries a manifest holds, for its bound: the address lines of an
// HLS playlist, the elements of an MPD.
std::size_t manifestEntries(ManifestKind kind, std::string_view text);

}  // namespace tv
