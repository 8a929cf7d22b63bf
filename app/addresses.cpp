// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "app/addresses.h"

#include "support/wire/wire_url.h"

namespace tv::addresses {

namespace {

// Nothing is inserted between the two parts and nothing is encoded: host brings its own port, path
// its own leading '/'. A caller encodes first whatever needs it.
std::string on(std::string_view host, std::string_view path) {
  std::string address = "http://";
  address += host;
  address += path;
  return address;
}

}  // namespace

std::string listAddress(std::string_view channelHost) { return on(channelHost, "/tesmo/list.txt"); }

std::string channelAddress(std::string_view channelHost, std::string_view name) {
  std::string address = on(channelHost, "/tesmo/norvelasx/");
  // The name is encoded before the suffix joins it: a raw '?' or '#' would end the path there and
  // push ".asx" into the query or the fragment.
  address += nameInPath(name);
  address += ".asx";
  return address;
}

std::string startupStream(std::string_view channelHost) { return on(channelHost, "/tesmo/kestrix.asx"); }

std::string bannerPage(std::string_view bannerHost) { return on(bannerHost, "/first.html"); }

}  // namespace tv::addresses
