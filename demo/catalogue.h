// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The demo channel catalogue (channels.tsv, compiled in).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace demo {

struct Channel {
  std::string name;       // UTF-8, as it appears in the list
  std::string mediaFile;  // a file name in the media folder
};

// Parses the catalogue's text: one channel per line, name and media file in
// the first two tab-separated columns; '#' lines and empty lines are skipped,
// as are lines with fewer than two columns.
std::vector<Channel> parseCatalogue(std::string_view tsv);

// The compiled-in catalogue, in list order.
const std::vector<Channel>& catalogue();

const Channel* findChannel(const std::vector<Channel>& channels, std::string_view name);

// The channel list as served: each name followed by CR LF.
std::string channelList(const std::vector<Channel>& channels);

}  // namespace demo
