// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/session/open_causes.h"

#include <array>

#include "support/text/ascii.h"

namespace tv {

namespace {

struct PhraseRow {
  std::string_view starts;  // the message begins with this
  Cause cause;
  std::string_view name = {};  // the format, for Unsupported
};

// Refusals first: "this playlist points to a local file; not played", "the
// server redirected to a local file; not played".
constexpr std::array kPhrases = {
    PhraseRow{"the server redirected more than", Cause::TooManyRedirects},
    PhraseRow{"the server redirects in a loop", Cause::RedirectLoop},
    PhraseRow{"the server's answer has headers too large", Cause::HeadersTooLarge},
    PhraseRow{"the server gave the stream an impossible length", Cause::BadLength},
    PhraseRow{"the server sent another part of the stream", Cause::WrongPart},
    PhraseRow{"the playlist is larger than", Cause::PlaylistTooLarge},
    PhraseRow{"this playlist points to a local file", Cause::LocalFile},
    PhraseRow{"this playlist points to an address that is not a network stream", Cause::NotAStream},
    PhraseRow{"this playlist points to an address that would listen", Cause::ListeningPort},
    PhraseRow{"this playlist points to an MMS-over-HTTP address", Cause::Unchecked},
    PhraseRow{"this playlist points to a device", Cause::Device},
    PhraseRow{"this playlist points to a command", Cause::PlayerCommand},
    PhraseRow{"this playlist points to", Cause::NotAStream},
    PhraseRow{"the server redirected to a local file", Cause::RedirectToFile},
    PhraseRow{"the server redirected to", Cause::RedirectRefused},
    PhraseRow{"could not find the server", Cause::UnknownHost},
    PhraseRow{"could not connect to the server", Cause::ConnectionRefused},
    PhraseRow{"no answer from the server", Cause::NoAnswer},
    PhraseRow{"the server closed the connection without answering", Cause::NoAnswer},
    PhraseRow{"the stream was cut off", Cause::StreamLost},
    PhraseRow{"the connection broke", Cause::StreamLost},
    PhraseRow{"the playlist", Cause::BadPlaylist},
    PhraseRow{"an HLS stream", Cause::Unsupported, "HLS"},
    PhraseRow{"a DASH stream", Cause::Unsupported, "DASH"},
    PhraseRow{"a Smooth Streaming stream", Cause::Unsupported, "Smooth Streaming"},
    PhraseRow{"an HDS stream", Cause::Unsupported, "HDS"},
    PhraseRow{"a web page", Cause::BadPlaylist},
    PhraseRow{"an empty document", Cause::BadPlaylist},
    PhraseRow{"a document that is neither", Cause::BadPlaylist},
    PhraseRow{"the address is not a valid", Cause::BadAddress},
    PhraseRow{"not an http:// or https:// address", Cause::BadAddress},
    PhraseRow{"the network library could not be started", Cause::NoEngine},
};

constexpr std::string_view kAnswered = "the server answered ";

}  // namespace

Failure classifyOpenFailure(std::string_view message) {
  if (message.starts_with(kAnswered)) {
    const std::string_view code = message.substr(kAnswered.size(), 3);
    if (code.size() == 3 && isDigit(code[0]) && isDigit(code[1]) && isDigit(code[2])) {
      const Cause cause = httpStatusCause((code[0] - '0') * 100 + (code[1] - '0') * 10 + (code[2] - '0'));
      if (cause != Cause::None) return {cause};
    }
    return {Cause::CannotOpen};
  }
  for (const PhraseRow& row : kPhrases)
    if (message.starts_with(row.starts)) return {row.cause, std::string(row.name)};
  return {Cause::CannotOpen};
}

}  // namespace tv
