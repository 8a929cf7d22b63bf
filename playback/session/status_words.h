// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The sentences the player's status is made of, in one table, so that every
// frame around a cause's words is said in one place. Qt-free; pure.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tv {

enum class Sentence : std::uint8_t {
  Stopped,
  Ended,
  Paused,
  Playing,
  Opening,
  OpeningOf,     // which address of a playlist's
  TryingNext,    // why the last one did not play, and which address comes now
  Buffering,     // the cache's percent
  BufferingOf,   // ... of which address
  Reconnecting,  // why, and the try of how many
  CannotPlay,    // a cause's words after the state
  Because,       // a cause's words alone, as a sentence
  With,          // a state and what goes with it (no sound; a format it cannot play)
  Titled,        // a state and the station's current title
};

// The sentence with `parts` in its places, in order, its first letter a capital:
// sentence(Sentence::Reconnecting, {"the stream was lost", "1", "5"}) is
// "The stream was lost; reconnecting (1/5)…". A missing part is left empty.
std::string sentence(Sentence which, std::initializer_list<std::string_view> parts = {});

}  // namespace tv
