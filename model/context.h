// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// What every handler is given: the window, the services it may call, and the
// drag state, the system's only state outside the element properties.
#pragma once

#include <cstdint>
#include <string>

#include "model/downloader.h"
#include "model/form.h"
#include "model/media_player.h"
#include "model/router.h"
#include "model/window_system.h"

namespace tv {

struct DragState {
  bool dragActive = false;
  std::int32_t dragStartX = 0;
  std::int32_t dragStartY = 0;
};

struct Context {
  Form& Form1;
  WindowSystem& system;
  MediaPlayer& WindowsMediaPlayer1;
  Downloader& inetDownload;
  // host[:port] of the channel server: the program's setting.
  std::string channelHost;
  DragState drag{};
};

// Every handler has this shape; it uses only what it needs of the event.
using Handler = void (*)(Context&, const MouseArgs&);

}  // namespace tv
