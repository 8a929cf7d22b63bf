// Every address the program contacts, formed from the two host settings in this one place.
#pragma once

#include <string_view>

#include "app/settings.h"

namespace tv::addresses {

// The channel list document.
inline constexpr std::string_view listAddress = "http://" TELVANE_CHANNEL_HOST "/tesmo/list.txt";
// A channel's playlist is this base, the channel's name and ".asx".
inline constexpr std::string_view channelBase = "http://" TELVANE_CHANNEL_HOST "/tesmo/norvelasx/";
inline constexpr std::string_view channelSuffix = ".asx";
// What the player opens when the window is built.
inline constexpr std::string_view startupStream = "http://" TELVANE_CHANNEL_HOST "/tesmo/kestrix.asx";
// The banner's page.
inline constexpr std::string_view bannerPage = "http://" TELVANE_BANNER_HOST "/first.html";

}  // namespace tv::addresses
