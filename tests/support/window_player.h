// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// A stand-in for the player as the windows see it, for testing the host
// without libvlc: nothing plays; the volume and mute work as the real
// player's do, a test hands it the picture to show, and it may have a
// position bar, which keeps the place a seek asked for.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "model/player.h"

namespace tv::test {

class WindowPlayer : public Player {
 public:
  PlayerState state() const override { return PlayerState::Idle; }
  std::string statusText() const override { return {}; }
  bool showsPause() const override { return false; }
  int volume() const override { return volume_; }
  bool muted() const override { return muted_; }
  bool hasPositionBar() const override { return lengthMs_ > 0; }
  double position() const override { return position_; }
  std::int64_t lengthMs() const override { return lengthMs_; }
  PlayerFrame latestFrame() const override { return frame_; }

  void togglePause() override {}
  void play() override {}
  void pause() override {}
  void stop() override {}
  void setMuted(bool muted) override {
    muted_ = muted;
    listeners_.repaintNeeded();
  }
  void setVolume(int volume) override {
    volume_ = std::clamp(volume, 0, 100);
    listeners_.repaintNeeded();
  }
  void seek(double fraction) override {
    if (!hasPositionBar()) return;
    position_ = fraction;  // as asked, unclamped: what the caller sent shows
    ++seeks_;
    listeners_.repaintNeeded();
  }
  void setPictureHeight(int) override {}
  PlayerSubscription listen(PlayerEvents events) override { return listeners_.add(std::move(events)); }

  // Shows `frame` from now on, as a new frame arriving.
  void show(PlayerFrame frame) {
    frame_ = std::move(frame);
    listeners_.frameReady();
  }
  // A stream of `lengthMs` at `fraction` of it from now on; 0: no position bar.
  void showPositionBar(std::int64_t lengthMs, double fraction) {
    lengthMs_ = lengthMs;
    position_ = fraction;
    listeners_.repaintNeeded();
  }
  int seeks() const { return seeks_; }

 private:
  int volume_ = 50;
  bool muted_ = false;
  std::int64_t lengthMs_ = 0;
  double position_ = 0;
  int seeks_ = 0;
  PlayerFrame frame_;
  PlayerListeners listeners_;
};

}  // namespace tv::test
