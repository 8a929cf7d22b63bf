// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/session/causes.h"

#include <array>

#include "playback/playlist/playlist_limits.h"

namespace tv {

namespace {

struct CauseRow {
  Cause cause;
  std::string_view words;
  bool refusal = false;  // the trust rule's: the address was never opened
};

// One row per cause, in the enum's order (checked below).
constexpr std::array kCauseWords = {
    CauseRow{Cause::None, ""},
    CauseRow{Cause::NoAddress, "no address"},
    CauseRow{Cause::NotFound, "not on the server"},
    CauseRow{Cause::Refused, "refused by the server"},
    CauseRow{Cause::ServerError, "a server error"},
    CauseRow{Cause::ConnectionRefused, "the server refused the connection"},
    CauseRow{Cause::UnknownHost, "no server by that name"},
    CauseRow{Cause::NoAnswer, "no answer"},
    CauseRow{Cause::BadPlaylist, "the playlist could not be read"},
    CauseRow{Cause::Unsupported, "a format this player cannot play"},
    CauseRow{Cause::StreamLost, "the stream was lost"},
    CauseRow{Cause::NoSound, "no sound output"},
    CauseRow{Cause::LocalFile, "this playlist points to a local file; not played", true},
    CauseRow{Cause::Device, "this playlist points to a device on this computer; not played", true},
    CauseRow{Cause::PlayerCommand, "this playlist points to a command of the player; not played", true},
    CauseRow{Cause::ListeningPort, "this playlist points to an address that would listen on a network port; not played",
             true},
    CauseRow{Cause::NotAStream, "this playlist points to an address that is not a network stream; not played", true},
    CauseRow{Cause::Unchecked, "MMS over HTTP is not played: where it leads cannot be checked", true},
    CauseRow{Cause::RedirectToFile, "the server redirected to a local file; not played", true},
    CauseRow{Cause::RedirectRefused, "the server redirected to an address this player does not open; not played", true},
    CauseRow{Cause::TooManyRedirects, "the server redirected more than 10 times"},
    CauseRow{Cause::RedirectLoop, "the server redirects in a loop"},
    CauseRow{Cause::HeadersTooLarge, "the server's answer has headers too large to read"},
    CauseRow{Cause::BadLength, "the server gave the stream an impossible length"},
    CauseRow{Cause::PlaylistTooLarge, "the playlist is larger than 4 MiB"},
    CauseRow{Cause::WrongPart, "the server sent another part of the stream than the one asked for"},
    CauseRow{Cause::NothingToPlay, "the stream holds no picture or sound"},
    CauseRow{Cause::LooksLikeArchive, "the stream is made to look like an archive; not played"},
    CauseRow{Cause::Protected, "this channel is protected (DRM); not played", true},
    CauseRow{Cause::BadAddress, "the address is not valid"},
    CauseRow{Cause::NoEngine, "the video library did not start"},
    CauseRow{Cause::CannotOpen, "the address could not be opened"},
};

constexpr bool rowsInEnumOrder() {
  for (std::size_t i = 0; i < kCauseWords.size(); ++i)
    if (static_cast<std::size_t>(kCauseWords[i].cause) != i) return false;
  return true;
}
static_assert(rowsInEnumOrder(), "one row per Cause, in its order");
static_assert(kCauseWords.back().cause == Cause::CannotOpen, "a row for the last Cause");
static_assert(kMaxPlaylistBytes == std::size_t{4} << 20, "PlaylistTooLarge's words name the cap");

struct StatusRow {
  int first, last;
  Cause cause;
};

constexpr std::array kStatusRows = {
    StatusRow{401, 401, Cause::Refused},  StatusRow{403, 403, Cause::Refused},  StatusRow{407, 407, Cause::Refused},
    StatusRow{404, 404, Cause::NotFound}, StatusRow{410, 410, Cause::NotFound}, StatusRow{500, 599, Cause::ServerError},
};

}  // namespace

bool isRefusal(Cause cause) {
  const auto i = static_cast<std::size_t>(cause);
  return i < kCauseWords.size() && kCauseWords[i].refusal;
}

Cause httpStatusCause(int status) {
  for (const StatusRow& row : kStatusRows)
    if (status >= row.first && status <= row.last) return row.cause;
  return Cause::None;
}

std::string_view causeWords(Cause cause) {
  const auto i = static_cast<std::size_t>(cause);
  return i < kCauseWords.size() ? kCauseWords[i].words : kCauseWords.back().words;
}

std::string describe(const Failure& failure) {
  std::string text(causeWords(failure.cause));
  if (failure.cause == Cause::Unsupported && !failure.name.empty()) text += " (" + failure.name + ")";
  return text;
}

}  // namespace tv
