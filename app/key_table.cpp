// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "app/key_table.h"

#include "app/channel_playback.h"
#include "skin/skin_table.h"

namespace tv {

// One row per element key; a key not listed is left to the toolkit. Space and
// Enter on a painted control are a click on it, which the pointer's table routes.
constexpr std::array<KeyRoute, kKeyRouteCount> kKeyRoutes{{
    {"lstLines", Key::Enter, lstLines_KeyPlay},
    {"lstLines", Key::Space, lstLines_KeyPlay},
    {"Texturl", Key::Enter, Texturl_KeyEnter},
    {"WindowsMediaPlayer1", Key::PageUp, WindowsMediaPlayer1_ChannelUp},
    {"WindowsMediaPlayer1", Key::CtrlUp, WindowsMediaPlayer1_ChannelUp},
    {"WindowsMediaPlayer1", Key::PageDown, WindowsMediaPlayer1_ChannelDown},
    {"WindowsMediaPlayer1", Key::CtrlDown, WindowsMediaPlayer1_ChannelDown},
}};

namespace {
constexpr bool keyRoutesNameElements() {
  for (const KeyRoute& r : kKeyRoutes) {
    bool found = false;
    for (const SkinRow& s : kSkin) found = found || s.name == r.element;
    if (!found) return false;
  }
  for (std::size_t i = 0; i < kKeyRoutes.size(); ++i)
    for (std::size_t j = i + 1; j < kKeyRoutes.size(); ++j)
      if (kKeyRoutes[i].element == kKeyRoutes[j].element && kKeyRoutes[i].key == kKeyRoutes[j].key) return false;
  return true;
}
}  // namespace
static_assert(keyRoutesNameElements(), "each key route names an element of the skin, once per key");

Handler findKeyHandler(std::string_view element, Key key) {
  for (const KeyRoute& r : kKeyRoutes)
    if (r.element == element && r.key == key) return r.handler;
  return nullptr;
}

}  // namespace tv
