// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/session/status_words.h"

#include <array>

namespace tv {

namespace {

// Turns a sentence's identifier and its parts into the status text shown for it. The identifier's
// number indexes a constant table of frames, so compile-time checks tie the table's order to the
// enum. The chosen frame is then copied byte by byte, with parts put in at its marks, and the
// first letter is raised last.
struct SentenceRow {
  Sentence which;
  std::string_view frame;  // "{1}" .. "{9}" mark the parts
};

// One row per sentence, in the enum's order (checked below). The e2e
// scripts and the tests match these texts: change them together.
constexpr std::array kSentences = {
    SentenceRow{Sentence::Stopped, "Stopped"},
    SentenceRow{Sentence::Ended, "Ended"},
    SentenceRow{Sentence::Paused, "Paused"},
    SentenceRow{Sentence::Playing, "Playing"},
    SentenceRow{Sentence::Opening, "Opening…"},
    SentenceRow{Sentence::OpeningOf, "Opening address {1} of {2}…"},
    SentenceRow{Sentence::TryingNext, "{1}; trying address {2} of {3}…"},
    SentenceRow{Sentence::Buffering, "Buffering {1}%"},
    SentenceRow{Sentence::BufferingOf, "Buffering {1}% (address {2} of {3})"},
    SentenceRow{Sentence::Reconnecting, "{1}; reconnecting ({2}/{3})…"},
    SentenceRow{Sentence::CannotPlay, "Cannot play: {1}"},
    SentenceRow{Sentence::Because, "{1}"},
    SentenceRow{Sentence::With, "{1}; {2}"},
    SentenceRow{Sentence::Titled, "{1} — {2}"},
};

constexpr bool rowsInEnumOrder() {
  for (std::size_t i = 0; i < kSentences.size(); ++i)
    if (static_cast<std::size_t>(kSentences[i].which) != i) return false;
  return true;
}
static_assert(rowsInEnumOrder(), "one row per Sentence, in its order");
// The order check alone would pass a table that lacks its last rows; this catches that. An
// enumerator added after Titled must be named here instead.
static_assert(kSentences.back().which == Sentence::Titled, "a row for the last Sentence");

}  // namespace

std::string sentence(Sentence which, std::initializer_list<std::string_view> parts) {
  const auto i = static_cast<std::size_t>(which);
  const std::string_view frame = i < kSentences.size() ? kSentences[i].frame : std::string_view();
  std::string text;
  for (std::size_t at = 0; at < frame.size(); ++at) {
    // The length test comes first, so a brace near the frame's end is copied as text, as "{0}" is.
    const bool hole = frame[at] == '{' && at + 2 < frame.size() && frame[at + 1] >= '1' && frame[at + 1] <= '9' &&
                      frame[at + 2] == '}';
    if (!hole) {
      text += frame[at];
      continue;
    }
    const auto n = static_cast<std::size_t>(frame[at + 1] - '1');
    // Parts are not scanned for marks: a "{2}" inside one stays as written.
    if (n < parts.size()) text += parts.begin()[n];
    at += 2;
  }
  // Done after filling, since the first letter may come from a part.
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

}  // namespace tv
