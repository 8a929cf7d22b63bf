// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/session/open_causes.h"

#include <gtest/gtest.h>

#include <string>

#include "playback/playlist/stream_scheme.h"

// What our HTTP client and playlist reader say is read back from their real
// messages in tests/integration/net/open_causes_test.cpp; here only the trust
// rule's words, from the rule itself, and messages no cause may be read into.

namespace {

using tv::Cause;
using tv::Refusal;
using tv::Via;

TEST(OpenCauses, ReadTheTrustRulesOwnWordsBack) {
  const struct {
    Refusal refusal;
    Cause viaPlaylist, viaRedirect;
  } rows[] = {
      {Refusal::LocalFile, Cause::LocalFile, Cause::RedirectToFile},
      {Refusal::Device, Cause::Device, Cause::RedirectRefused},
      {Refusal::ListeningPort, Cause::ListeningPort, Cause::RedirectRefused},
      {Refusal::PlayerCommand, Cause::PlayerCommand, Cause::RedirectRefused},
      {Refusal::Unchecked, Cause::Unchecked, Cause::RedirectRefused},
      {Refusal::NotAStream, Cause::NotAStream, Cause::RedirectRefused},
  };
  for (const auto& row : rows) {
    const std::string playlist = tv::refusalText(row.refusal, Via::Playlist);
    const std::string redirect = tv::refusalText(row.refusal, Via::Redirect);
    EXPECT_EQ(tv::classifyOpenFailure(playlist).cause, row.viaPlaylist) << playlist;
    EXPECT_EQ(tv::classifyOpenFailure(redirect).cause, row.viaRedirect) << redirect;
  }
}

TEST(OpenCauses, AMessageThatNamesNoCauseIsCannotOpen) {
  for (const char* message : {"something else entirely", "", "the server answered ", "the server answered 4",
                              "the server answered 4O4 Not Found"}) {
    const tv::Failure f = tv::classifyOpenFailure(message);
    EXPECT_EQ(f.cause, Cause::CannotOpen) << '"' << message << '"';
    EXPECT_EQ(tv::describe(f), "the address could not be opened") << '"' << message << '"';
  }
}

}  // namespace
