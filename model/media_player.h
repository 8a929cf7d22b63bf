// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The embedded player as the handlers use it. Its place and size are the
// WindowsMediaPlayer1 element's Left, Top, Width and Height (its container).
#pragma once

#include <string>

namespace tv {

// Who chose an address. What a server gives (a channel's playlist, the
// start-up stream, and everything they lead to) may only lead to network
// streams; what the user typed is the user's choice.
enum class AddressOrigin { Server, Typed };

class MediaPlayer {
 public:
  virtual ~MediaPlayer() = default;
  // Opens the address and plays it in place of what played before. Returns at
  // once; never blocks. The address is taken as given (plain spaces and all).
  virtual void setURL(const std::string& url, AddressOrigin origin) = 0;
};

}  // namespace tv
