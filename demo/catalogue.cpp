// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "demo/catalogue.h"

#include "catalogue_data.h"  // generated from channels.tsv: kCatalogueTsv

namespace demo {

// Turns tab-separated text into channels, once for the compiled-in table, and serves lookups and
// the name list from the result. File order and the names' exact bytes are kept, so a name taken
// from the list finds its channel again.
std::vector<Channel> parseCatalogue(std::string_view tsv) {
  std::vector<Channel> channels;
  while (!tsv.empty()) {
    const auto end = tsv.find('\n');
    std::string_view line = tsv.substr(0, end);
    tsv = end == std::string_view::npos ? std::string_view{} : tsv.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const auto tab1 = line.find('\t');
    if (tab1 == std::string_view::npos) continue;
    const auto tab2 = line.find('\t', tab1 + 1);
    // With no second tab, tab2 is npos and the count becomes huge, which substr clips to the
    // line's end. In "A\tb.ts\tx" the tabs are at 1 and 6, so the count is 4 and the file "b.ts".
    channels.push_back({std::string(line.substr(0, tab1)), std::string(line.substr(tab1 + 1, tab2 - tab1 - 1))});
  }
  return channels;
}

const std::vector<Channel>& catalogue() {
  static const std::vector<Channel> channels = parseCatalogue(kCatalogueTsv);
  return channels;
}

// The first of several equal names wins. The pointer refers into the vector and lasts only while
// that is unchanged.
const Channel* findChannel(const std::vector<Channel>& channels, std::string_view name) {
  for (const Channel& c : channels)
    if (c.name == name) return &c;
  return nullptr;
}

std::string channelList(const std::vector<Channel>& channels) {
  std::string list;
  for (const Channel& c : channels) list += c.name + "\r\n";
  return list;
}

}  // namespace demo
