// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The player as the windows, their accessible objects and the desktop's media
// controls see it: what it shows (state, status, picture, volume) and the
// controls they work. The handlers open addresses through MediaPlayer; this
// is the rest.
//
// Threads: the UI thread only, listeners included.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/picture.h"

namespace tv {

enum class PlayerState { Idle, Opening, Buffering, Playing, Paused, Reconnecting, Stopped, CannotPlay };

// The latest picture and the shape to show it in.
struct PlayerFrame {
  std::shared_ptr<const DecodedPicture> picture;  // untouched while held; null if none
  int width = 0, height = 0;                      // the picture's size once the player knows it
  YuvColour colour = {};
};

// What a listener hears; a member left empty is not listened to.
struct PlayerEvents {
  std::function<void()> repaintNeeded = {};  // the strip or the whole area is to be drawn again
  std::function<void()> frameReady = {};     // a new frame: only the picture changed
  std::function<void()> statusChanged = {};  // another state or new words (not each buffering percent)
};

// Hearing ends when this is destroyed or reset, whether the player is still
// there or not.
class [[nodiscard]] PlayerSubscription {
 public:
  PlayerSubscription() = default;
  explicit PlayerSubscription(std::function<void()> end) : end_(std::move(end)) {}
  PlayerSubscription(PlayerSubscription&& other) noexcept : end_(std::exchange(other.end_, nullptr)) {}
  PlayerSubscription& operator=(PlayerSubscription&& other) noexcept;
  PlayerSubscription(const PlayerSubscription&) = delete;
  PlayerSubscription& operator=(const PlayerSubscription&) = delete;
  ~PlayerSubscription() { reset(); }
  void reset();

 private:
  std::function<void()> end_;
};

class Player {
 public:
  virtual ~Player() = default;

  virtual PlayerState state() const = 0;
  // One line in plain words: "Opening…", "Buffering 40%", "Playing",
  // "Cannot play: <cause>", a radio station's title after "Playing — ".
  virtual std::string statusText() const = 0;
  // The play/pause button shows "pause": pressing it pauses.
  virtual bool showsPause() const = 0;
  virtual int volume() const = 0;  // 0..100
  virtual bool muted() const = 0;
  // The stream can seek and its length is known: the strip shows a position bar.
  virtual bool hasPositionBar() const = 0;
  virtual double position() const = 0;  // 0..1 of the length; 0 without a position bar
  virtual std::int64_t lengthMs() const = 0;
  virtual PlayerFrame latestFrame() const = 0;

  virtual void togglePause() = 0;  // pauses what plays; plays again what is paused, stopped or failed
  virtual void play() = 0;         // resumes a pause or opens the address again after a stop
  virtual void pause() = 0;        // pauses what plays; otherwise nothing
  virtual void stop() = 0;         // Stopped; nothing reopens
  virtual void setMuted(bool muted) = 0;
  virtual void setVolume(int volume) = 0;  // clamped to 0..100
  virtual void seek(double fraction) = 0;  // 0..1 of the length; only while there is a position bar
  // The height the picture is shown at, in device pixels: an adaptive stream
  // plays the variant that fits it.
  virtual void setPictureHeight(int devicePixels) = 0;

  virtual PlayerSubscription listen(PlayerEvents events) = 0;
};

// A player's listeners, told in the order they began listening. A listener
// may begin or end listening, its own included, while it is told.
class PlayerListeners {
 public:
  PlayerSubscription add(PlayerEvents events);
  void repaintNeeded() const { tell(&PlayerEvents::repaintNeeded); }
  void frameReady() const { tell(&PlayerEvents::frameReady); }
  void statusChanged() const { tell(&PlayerEvents::statusChanged); }

 private:
  struct Entries {
    std::uint64_t next = 1;
    std::vector<std::pair<std::uint64_t, PlayerEvents>> list;
  };
  void tell(std::function<void()> PlayerEvents::*event) const;

  std::shared_ptr<Entries> entries_ = std::make_shared<Entries>();
};

}  // namespace tv
