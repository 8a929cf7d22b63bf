// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// What the player does with an address: plays a playlist's entries in order,
// reopens a live stream that drops, gives up on an entry that never answers,
// and says all of it in plain words. Engine events and a clock come in; open,
// stop and the status go out. No Qt, no libvlc: the player feeds it.
//
// A clip or a live stream: an input read over HTTP is a clip when its
// response announced the body's length (a Content-Length, or a range with a
// total) and live when it did not (chunked, or sent until the connection
// closes), whatever the engine makes of it; any other input is a clip when
// the engine knows its duration or can seek in it. A live stream's end is a
// drop, reopened with back-off; a clip's end goes on to the next entry.
//
// Threads: one thread (the caller's) for every call; outputs are called from
// inside the call that causes them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/player.h"
#include "playback/session/causes.h"

namespace tv {

struct SessionOptions {
  int openTimeoutMs = 15000;       // an entry that shows no progress by then has "no answer"
  int stallTimeoutMs = 15000;      // a playing input with no progress this long has dropped
  int reconnectTries = 5;          // reopenings of a dropped live stream before giving it up
  int reconnectDelayMs = 500;      // the first back-off; it doubles with each try ...
  int maxReconnectDelayMs = 8000;  // ... up to this
  int steadyPlayMs = 30000;        // an input that played this long starts its count of tries afresh
};

// One address of a playlist. The trust rule decides before it reaches the
// session: a refused entry carries its cause and is skipped with it, never opened.
struct SessionEntry {
  std::string address;
  Cause refusal = Cause::None;
};

// The session's states are the ones the player shows.
using SessionState = PlayerState;

struct SessionStatus {
  SessionState state = SessionState::Idle;
  std::string text;  // one line for the player's strip, plain words, never engine text
};

class SessionClock {
 public:
  virtual ~SessionClock() = default;
  virtual std::int64_t nowMs() const = 0;  // monotonic
};

class SessionOutput {
 public:
  virtual ~SessionOutput() = default;
  // Stop whatever plays and open `address`; its events carry `ticket`.
  // `fromPlaylist`: a playlist's entry (a server's address, vetted by the
  // trust rule), not the address given to open().
  virtual void openInput(const std::string& address, std::uint64_t ticket, bool fromPlaylist) = 0;
  // Stop whatever plays; no input is wanted now.
  virtual void stopInput() = 0;
  // The status changed.
  virtual void showStatus(const SessionStatus& status) = 0;
};

class PlaybackSession {
 public:
  PlaybackSession(SessionOptions options, const SessionClock& clock, SessionOutput& out);

  // The user's side.
  void open(const std::string& address);  // in place of what played; empty: "Cannot play: no address"
  void replay();                          // the last address again, from its start (after Stopped, Cannot play)
  void stop();                            // Stopped; nothing reopens

  // The engine's side, each for the input opened with `ticket`; events of any
  // other ticket are stale and ignored.
  void onBuffering(std::uint64_t ticket, int percent);
  void onPlaying(std::uint64_t ticket);  // also the end of a pause
  void onPaused(std::uint64_t ticket);
  void onTime(std::uint64_t ticket, std::int64_t ms);    // play time; > 0 is progress
  void onLength(std::uint64_t ticket, std::int64_t ms);  // duration; 0 when unknown
  void onSeekable(std::uint64_t ticket, bool seekable);
  // Whether the input's HTTP response announced the body's length (our own client reads it).
  void onBodyLength(std::uint64_t ticket, bool known);
  void onFrame(std::uint64_t ticket);  // a picture was shown: progress
  void onEnded(std::uint64_t ticket);
  // The input was a playlist: its entries take its place, in order. Nested
  // playlists are followed to a limited depth and number of entries.
  void onEntries(std::uint64_t ticket, const std::vector<SessionEntry>& entries);
  void onError(std::uint64_t ticket, const Failure& failure);
  // A cause logged while the input goes on: no sound (shown beside "Playing"),
  // a format it cannot play (its end is then final), or an explanation kept for
  // a failure that comes without one.
  void onNotice(std::uint64_t ticket, const Failure& notice);

  // The clock's side: call at wakeAt() or later; early or extra calls do nothing.
  void tick();
  std::optional<std::int64_t> wakeAt() const;  // when tick() has work; none when it has none

  const SessionStatus& status() const { return status_; }
  std::int64_t lengthMs() const { return input_.lengthMs; }
  std::int64_t timeMs() const { return input_.timeMs; }
  bool seekable() const { return input_.seekable; }

 private:
  struct Slot {
    std::string address;
    Cause refusal = Cause::None;
    int depth = 0;  // playlists above it
  };
  struct Input {  // what is known of the input now open
    std::int64_t lengthMs = 0, timeMs = 0;
    bool seekable = false;
    std::optional<bool> bodyLengthKnown;  // none: not read over HTTP, or not said
    bool progressed = false;              // a picture or play time: it answered
    bool paused = false;
    int bufferPercent = 0;
    std::int64_t lastProgressMs = 0;  // or when it was opened
    std::int64_t playStartMs = 0;     // when it first progressed, moved on by pauses
    std::int64_t pausedAtMs = 0;
    Failure notice;
    bool noSound = false;
  };

  bool current(std::uint64_t ticket) const;
  bool isClip() const;
  void progress();
  bool playedSteadily() const;
  void start();
  void openFrom(std::string note);
  void openInput();
  void goOn(Failure outcome);
  void failed(const Failure& failure);
  void dropped();
  void finish();
  void closeInput();
  Failure explain(const Failure& failure, Cause fallback) const;
  std::string openingText() const;
  std::string playingText() const;
  void show(SessionState state, std::string text);

  SessionOptions options_;
  const SessionClock& clock_;
  SessionOutput& out_;

  std::string root_;
  std::vector<Slot> slots_;
  std::size_t at_ = 0;  // the slot open now
  std::uint64_t ticket_ = 0;
  bool inputOpen_ = false;  // an input of ticket_ is open and watched
  Input input_;
  int tries_ = 0;  // reopenings of the current slot since it last played steadily
  std::optional<std::int64_t> reconnectAtMs_;
  bool anyPlayed_ = false;  // some entry of this address played
  Failure lastOutcome_;     // how the last entry that finished ended; None: at its end
  std::string note_;        // why the session moved on to the entry now opening
  SessionStatus status_;
};

}  // namespace tv
