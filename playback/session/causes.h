// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Why an address did not play, as a cause the status can put in plain words.
// Causes come from the engine's log (vlc_log_causes.h), from the trust rule
// (a refused entry) and from the session itself (no answer, a lost stream).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

enum class Cause : std::uint8_t {
  None,
  NoAddress,          // nothing to open
  NotFound,           // HTTP 404, 410
  Refused,            // HTTP 401, 403: the server will not give it to us
  ServerError,        // HTTP 5xx
  ConnectionRefused,  // nothing listens at that host and port
  UnknownHost,        // the host name does not resolve
  NoAnswer,           // opened, then silence until the watchdog
  BadPlaylist,        // a playlist that could not be read, or nothing playable in it
  Unsupported,        // a format or codec this player cannot play
  StreamLost,         // it played, then stopped coming and could not be reopened
  NoSound,            // the picture plays; there is no sound device
  LocalFile,          // trust rule: a remote playlist names a local file
  Device,             // trust rule: a device on this computer (a camera, a sound card, a disc, the screen)
  PlayerCommand,      // trust rule: one of the player's own inner inputs (vlc://quit)
  ListeningPort,      // trust rule: an address that would listen on a network port (udp://@:1234)
  NotAStream,         // trust rule: an address that names no network stream
  Unchecked,          // trust rule: a network address whose redirects cannot be checked (mmsh)
  RedirectToFile,     // trust rule: the server redirected to a local file
  RedirectRefused,    // trust rule: the server redirected to any other address the rule refuses
  TooManyRedirects,   // more redirects than our client follows
  RedirectLoop,       // a redirect back to an address already asked for
  HeadersTooLarge,    // an answer whose headers are too large to take in
  BadLength,          // a Content-Length that is no length (negative, not a number)
  PlaylistTooLarge,   // a playlist over the reader's size cap
  WrongPart,          // asked for a range, the server sent another
  NothingToPlay,      // bytes come, but nothing in them plays (a flood of null packets)
  LooksLikeArchive,   // a stream whose head the engine's archive probe would take (tar's magic)
  Protected,          // the media is protected (DRM): SAMPLE-AES, a key format of its own, ContentProtection
  BadAddress,         // the engine would not take the address
  NoEngine,           // the video library did not start
  CannotOpen,         // an error the log did not explain
};

// A cause and, for Unsupported, the format's short name ("WMV3", "hevc"), already
// reduced to letters, digits and a few marks so that it is safe to show.
struct Failure {
  Cause cause = Cause::None;
  std::string name{};
};

// The cause in plain words, lower case, without a full stop: "not on the server".
std::string_view causeWords(Cause cause);

// Whether the cause is the trust rule's refusal of an address (never opened).
bool isRefusal(Cause cause);

// The cause an HTTP status names: 404 and 410 not on the server, 401, 403 and
// 407 refused, 5xx a server error; Cause::None for any other.
Cause httpStatusCause(int status);

// causeWords with the format's name where there is one:
// "a format this player cannot play (WMV3)".
std::string describe(const Failure& failure);

}  // namespace tv
