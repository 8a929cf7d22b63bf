// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The player as the handlers and the desktop set it, remembering the last
// address and who chose it: the desktop's media controls name a typed address
// by itself, since the name plate keeps the last channel's name.
#pragma once

#include <string>

#include "model/media_player.h"

namespace tv {

class NowPlaying : public MediaPlayer {
 public:
  explicit NowPlaying(MediaPlayer& player) : player_(player) {}

  void setURL(const std::string& url, AddressOrigin origin) override {
    url_ = url;
    origin_ = origin;
    player_.setURL(url, origin);
  }

  const std::string& url() const { return url_; }
  AddressOrigin origin() const { return origin_; }

 private:
  MediaPlayer& player_;
  std::string url_;
  AddressOrigin origin_ = AddressOrigin::Server;
};

}  // namespace tv
