// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// How fast a sample stream must be sent to play in real time.
#pragma once

#include <optional>
#include <string_view>

namespace demo {

// Bytes per second of an MPEG-TS file, from the span and the clock distance
// between its first and last programme clock reference; nullopt when it has
// fewer than two usable ones.
std::optional<double> transportStreamRate(std::string_view file);

// Bytes per second of an ASF/WMV file, from its size and the play duration in
// its file properties (less the preroll); nullopt when the header is not there.
std::optional<double> asfRate(std::string_view file);

// The rate for a file by its name's extension, or a modest default rate
// (1 Mbit/s) when the file does not tell.
double realTimeRate(std::string_view fileName, std::string_view file);

}  // namespace demo
