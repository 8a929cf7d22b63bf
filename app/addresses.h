// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Every address the program contacts, formed from the host settings in this one place.
#pragma once

#include <string>
#include <string_view>

namespace tv::addresses {

// host is host[:port], as the settings give it.

// The channel list document.
std::string listAddress(std::string_view channelHost);
// A channel's playlist: the channel base, the name and ".asx". The name stays
// one piece of the path, its suffix with it: its '?' and '#' are encoded
// (nameInPath); everything else, spaces and all, stands as it is.
std::string channelAddress(std::string_view channelHost, std::string_view name);
// What the player opens when the window is built.
std::string startupStream(std::string_view channelHost);
// The banner's page.
std::string bannerPage(std::string_view bannerHost);

}  // namespace tv::addresses
