// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// A stand-in for the player as the windows see it, for testing the host
// without libvlc: nothing plays; the volume and mute work as the real
// player's do, and a test hands it the picture to show.
#pragma once

#include <algorithm>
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
  bool hasPositionBar() const override { return false; }
  double position() const override { return 0; }
  std::int64_t lengthMs() const override { return 0; }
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
  void seek(double) override {}
  void setPictureHeight(int) override {}
  PlayerSubscription listen(PlayerEvents events) override { return listeners_.add(std::move(events)); }

  // Shows `frame` from now on, as a new frame arriving.
  void show(PlayerFrame frame) {
    frame_ = std::move(frame);
    listeners_.frameReady();
  }

 private:
  int volume_ = 50;
  bool muted_ = false;
  PlayerFrame frame_;
  PlayerListeners listeners_;
};

}  // namespace tv::test
