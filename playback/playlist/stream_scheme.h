// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Which addresses a server may make the player open. Every address that did
// not come from the user's own typing (playlist entries at any depth, the
// start-up stream, redirects) must be a network stream; an address the user
// typed is the user's choice. Qt-free; pure.
#pragma once

#include <string>
#include <string_view>

namespace tv {

// How an address is opened.
enum class StreamRoute {
  Fetch,    // read by our own HTTP client, which applies this rule to every redirect
  Player,   // handed to the video library's own input as `address`
  Refused,  // not opened at all; `refusal` says why
};

enum class Refusal {
  None,
  LocalFile,      // file:, a drive letter, fd:
  Device,         // capture cards, cameras, sound cards, discs, screen grabs
  ListeningPort,  // udp://@:1234, rtp, and inputs that open receive ports of their own
  PlayerCommand,  // vlc://quit and the player's other inner inputs
  Unchecked,      // a network input whose redirects the player cannot check (mmsh)
  NotAStream,     // anything else
};

struct StreamAddress {
  StreamRoute route = StreamRoute::Refused;
  Refusal refusal = Refusal::None;
  std::string address;  // what to open (mms:// becomes mmst://)
  // For StreamRoute::Player: the one demultiplexer the player may use on
  // what comes back ("asf" for MMS), or empty for the player's own choice.
  std::string_view demux{};
};

// An address that a server gave. http and https are fetched by us; mms and
// mmst go to the player over TCP only; everything else is refused. Spaces
// around the address are ignored.
StreamAddress vetServerAddress(std::string_view address);

// An address the user typed: where a server would decide what it leads to,
// it is vetted like a server's (http and https are fetched by us; mms goes
// over TCP only, since the player's own MMS input would otherwise bind a UDP
// port and follow an MMS-over-HTTP redirect to any scheme; mmsh is refused).
// Anything else is the user's choice and goes to the player as it stands.
StreamAddress routeTypedAddress(std::string_view address);

}  // namespace tv
