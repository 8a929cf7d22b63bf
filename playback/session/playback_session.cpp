// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/session/playback_session.h"

#include <algorithm>
#include <utility>

#include "playback/playlist/playlist_limits.h"
#include "playback/session/status_words.h"

namespace tv {

namespace {

// Causes that reopening cannot mend: the entry is given up at once.
bool isFinal(Cause cause) {
  return isRefusal(cause) || cause == Cause::Unsupported || cause == Cause::BadAddress || cause == Cause::NoEngine;
}

// Doubling from the first delay, capped at each step so that no count of tries overflows.
std::int64_t backoffMs(const SessionOptions& o, int tries) {
  const std::int64_t cap = std::max(0, o.maxReconnectDelayMs);
  std::int64_t delay = std::max(0, o.reconnectDelayMs);
  for (int i = 1; i < tries && delay > 0 && delay < cap; ++i) delay *= 2;
  return std::min(delay, cap);
}

}  // namespace

PlaybackSession::PlaybackSession(SessionOptions options, const SessionClock& clock, SessionOutput& out)
    : options_(options), clock_(clock), out_(out) {}

void PlaybackSession::open(const std::string& address) {
  root_ = address;
  start();
}

void PlaybackSession::replay() {
  if (!root_.empty()) start();
}

void PlaybackSession::stop() {
  if (status_.state == SessionState::Idle || status_.state == SessionState::Stopped) return;
  closeInput();
  show(SessionState::Stopped, sentence(Sentence::Stopped));
}

void PlaybackSession::start() {
  slots_.clear();
  at_ = 0;
  tries_ = 0;
  anyPlayed_ = false;
  lastOutcome_ = {};
  if (root_.empty()) {
    closeInput();
    return show(SessionState::CannotPlay, sentence(Sentence::CannotPlay, {describe({Cause::NoAddress})}));
  }
  slots_.push_back({root_, Cause::None, 0});
  openFrom({});
}

bool PlaybackSession::current(std::uint64_t ticket) const { return inputOpen_ && ticket == ticket_; }

bool PlaybackSession::isClip() const {
  if (input_.bodyLengthKnown) return *input_.bodyLengthKnown;
  return input_.lengthMs > 0 || input_.seekable;
}

bool PlaybackSession::playedSteadily() const {
  if (!input_.progressed) return false;
  const std::int64_t now = input_.paused ? input_.pausedAtMs : clock_.nowMs();
  return now - input_.playStartMs >= options_.steadyPlayMs;
}

// Opens the entry at at_, passing over refused ones, or ends the playlist.
void PlaybackSession::openFrom(std::string note) {
  while (at_ < slots_.size() && slots_[at_].refusal != Cause::None) {
    lastOutcome_ = {slots_[at_].refusal};
    note = describe(lastOutcome_);
    ++at_;
  }
  if (at_ >= slots_.size()) return finish();
  note_ = std::move(note);
  openInput();
  show(SessionState::Opening, openingText());
}

void PlaybackSession::openInput() {
  reconnectAtMs_.reset();
  ++ticket_;
  inputOpen_ = true;
  input_ = {};
  input_.lastProgressMs = clock_.nowMs();
  out_.openInput(slots_[at_].address, ticket_, slots_[at_].depth > 0);
}

void PlaybackSession::closeInput() {
  ++ticket_;  // whatever the old input still reports is stale
  inputOpen_ = false;
  reconnectAtMs_.reset();
  out_.stopInput();
}

// The entry at at_ is done with; `outcome` says how (None: it came to its end).
void PlaybackSession::goOn(Failure outcome) {
  lastOutcome_ = std::move(outcome);
  tries_ = 0;
  ++at_;
  openFrom(lastOutcome_.cause == Cause::None ? std::string() : describe(lastOutcome_));
}

void PlaybackSession::finish() {
  closeInput();
  if (anyPlayed_)
    return show(SessionState::Stopped, lastOutcome_.cause == Cause::None
                                           ? sentence(Sentence::Ended)
                                           : sentence(Sentence::Because, {describe(lastOutcome_)}));
  show(SessionState::CannotPlay, sentence(Sentence::CannotPlay, {describe(explain(lastOutcome_, Cause::CannotOpen))}));
}

void PlaybackSession::failed(const Failure& failure) {
  if (isFinal(failure.cause)) return goOn(failure);
  if (isFinal(input_.notice.cause)) return goOn(input_.notice);
  // A live stream that played, or one being reopened, gets its tries.
  if (tries_ > 0 || (input_.progressed && !isClip())) return dropped();
  goOn(input_.progressed ? Failure{Cause::StreamLost} : failure);
}

void PlaybackSession::dropped() {
  if (playedSteadily()) tries_ = 0;
  if (tries_ >= options_.reconnectTries) return goOn({Cause::StreamLost});
  ++tries_;
  closeInput();
  reconnectAtMs_ = clock_.nowMs() + backoffMs(options_, tries_);
  show(SessionState::Reconnecting,
       sentence(Sentence::Reconnecting,
                {describe({Cause::StreamLost}), std::to_string(tries_), std::to_string(options_.reconnectTries)}));
}

// A failure that came without a cause takes the one the input logged, if any.
Failure PlaybackSession::explain(const Failure& failure, Cause fallback) const {
  if (failure.cause != Cause::None && failure.cause != Cause::CannotOpen) return failure;
  if (input_.notice.cause != Cause::None) return input_.notice;
  return failure.cause == Cause::None ? Failure{fallback} : failure;
}

void PlaybackSession::progress() {
  if (input_.paused) return;
  input_.lastProgressMs = clock_.nowMs();
  if (!input_.progressed) {
    if (input_.notice.cause == Cause::NothingToPlay) input_.notice = {};  // something played after all
    input_.progressed = true;
    input_.playStartMs = input_.lastProgressMs;
    anyPlayed_ = true;
  }
  show(SessionState::Playing, playingText());
}

std::string PlaybackSession::openingText() const {
  const std::string at = std::to_string(at_ + 1), of = std::to_string(slots_.size());
  if (!note_.empty()) return sentence(Sentence::TryingNext, {note_, at, of});
  return slots_.size() > 1 ? sentence(Sentence::OpeningOf, {at, of}) : sentence(Sentence::Opening);
}

std::string PlaybackSession::playingText() const {
  std::string text = sentence(Sentence::Playing);
  if (input_.noSound) text = sentence(Sentence::With, {text, describe({Cause::NoSound})});
  if (input_.notice.cause == Cause::Unsupported) text = sentence(Sentence::With, {text, describe(input_.notice)});
  return text;
}

void PlaybackSession::show(SessionState state, std::string text) {
  if (status_.state == state && status_.text == text) return;
  status_ = {state, std::move(text)};
  out_.showStatus(status_);
}

void PlaybackSession::onBuffering(std::uint64_t ticket, int percent) {
  if (!current(ticket) || input_.progressed) return;
  // A filling cache is an answer, even before the first picture (a long preroll).
  if (percent > input_.bufferPercent) input_.lastProgressMs = clock_.nowMs();
  input_.bufferPercent = std::max(input_.bufferPercent, percent);
  if (tries_ > 0 || input_.bufferPercent == 0) return;  // keep "reconnecting" or why it moved on
  const std::string held = std::to_string(input_.bufferPercent);
  show(SessionState::Buffering, slots_.size() > 1 ? sentence(Sentence::BufferingOf, {held, std::to_string(at_ + 1),
                                                                                     std::to_string(slots_.size())})
                                                  : sentence(Sentence::Buffering, {held}));
}

void PlaybackSession::onPlaying(std::uint64_t ticket) {
  if (!current(ticket) || !input_.paused) return;
  const std::int64_t now = clock_.nowMs();
  input_.paused = false;
  input_.playStartMs += now - input_.pausedAtMs;  // a pause is not play time
  input_.lastProgressMs = now;
  if (input_.progressed) show(SessionState::Playing, playingText());
}

void PlaybackSession::onPaused(std::uint64_t ticket) {
  if (!current(ticket) || input_.paused) return;
  input_.paused = true;
  input_.pausedAtMs = clock_.nowMs();
  show(SessionState::Paused, sentence(Sentence::Paused));
}

// Play time that moves on is progress; the same time told again is not.
void PlaybackSession::onTime(std::uint64_t ticket, std::int64_t ms) {
  if (!current(ticket)) return;
  const bool moved = ms > 0 && ms != input_.timeMs;
  input_.timeMs = ms;
  if (moved) progress();
}

void PlaybackSession::onLength(std::uint64_t ticket, std::int64_t ms) {
  if (current(ticket)) input_.lengthMs = ms;
}

void PlaybackSession::onSeekable(std::uint64_t ticket, bool seekable) {
  if (current(ticket)) input_.seekable = seekable;
}

void PlaybackSession::onBodyLength(std::uint64_t ticket, bool known) {
  if (current(ticket)) input_.bodyLengthKnown = known;
}

// A picture counts until the play time runs: then only the time does, since
// the engine shows its last picture again and again while a stream is silent.
void PlaybackSession::onFrame(std::uint64_t ticket) {
  if (current(ticket) && input_.timeMs == 0) progress();
}

void PlaybackSession::onEnded(std::uint64_t ticket) {
  if (!current(ticket)) return;
  // Nothing shown and no entries: a playlist that could not be read, unless it logged why.
  if (!input_.progressed) return failed(explain({}, Cause::BadPlaylist));
  if (isFinal(input_.notice.cause)) return goOn(input_.notice);
  if (isClip()) return goOn({});
  dropped();
}

void PlaybackSession::onEntries(std::uint64_t ticket, const std::vector<SessionEntry>& entries) {
  if (!current(ticket)) return;
  const int depth = slots_[at_].depth + 1;
  const std::size_t room = kMaxPlaylistEntries - (slots_.size() - 1);
  const std::size_t take = std::min(entries.size(), room);
  if (depth > kMaxPlaylistDepth || take == 0) return goOn(explain({}, Cause::BadPlaylist));
  std::vector<Slot> expanded;
  expanded.reserve(take);
  for (std::size_t i = 0; i < take; ++i) expanded.push_back({entries[i].address, entries[i].refusal, depth});
  slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(at_));
  slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(at_), expanded.begin(), expanded.end());
  tries_ = 0;
  openFrom({});
}

void PlaybackSession::onError(std::uint64_t ticket, const Failure& failure) {
  if (current(ticket)) failed(explain(failure, Cause::CannotOpen));
}

void PlaybackSession::onNotice(std::uint64_t ticket, const Failure& notice) {
  if (!current(ticket) || notice.cause == Cause::None) return;
  if (notice.cause == Cause::NoSound)
    input_.noSound = true;
  else if (notice.cause == Cause::NothingToPlay)
    // Only an input that shows nothing: any other cause explains it better.
    input_.notice = !input_.progressed && input_.notice.cause == Cause::None ? notice : input_.notice;
  else if (input_.notice.cause == Cause::None || input_.notice.cause == Cause::NothingToPlay)
    input_.notice = notice;  // the first explains best
  if (status_.state == SessionState::Playing) show(SessionState::Playing, playingText());
}

void PlaybackSession::tick() {
  const std::int64_t now = clock_.nowMs();
  if (reconnectAtMs_) {
    if (now < *reconnectAtMs_) return;
    openInput();  // the same entry again; the status stays "reconnecting" until it plays
    return;
  }
  if (!inputOpen_ || input_.paused) return;
  const int limit = input_.progressed ? options_.stallTimeoutMs : options_.openTimeoutMs;
  if (now - input_.lastProgressMs < limit) return;
  if (input_.progressed) return failed({Cause::StreamLost});
  // Bytes came, and nothing in them played: that is not silence.
  failed({input_.notice.cause == Cause::NothingToPlay ? Cause::NothingToPlay : Cause::NoAnswer});
}

std::optional<std::int64_t> PlaybackSession::wakeAt() const {
  if (reconnectAtMs_) return reconnectAtMs_;
  if (!inputOpen_ || input_.paused) return std::nullopt;
  return input_.lastProgressMs + (input_.progressed ? options_.stallTimeoutMs : options_.openTimeoutMs);
}

}  // namespace tv
