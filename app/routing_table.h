// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Which handler serves which element event.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "model/context.h"

namespace tv {

enum class On : std::uint8_t { Load, Resize, MouseDown, MouseMove, MouseUp, Click, DblClick };

struct Route {
  std::string_view element;
  On event;
  Handler handler;
};

inline constexpr std::size_t kRouteCount = 44;
extern const std::array<Route, kRouteCount> kRoutes;

// The handler for an element event, or null when the element has none for it.
Handler findHandler(std::string_view element, On event);

// Maps a pointer event of the router to its routing-table event.
constexpr On toOn(Event e) {
  switch (e) {
    case Event::MouseDown:
      return On::MouseDown;
    case Event::MouseMove:
      return On::MouseMove;
    case Event::MouseUp:
      return On::MouseUp;
    case Event::Click:
      return On::Click;
    case Event::DblClick:
      return On::DblClick;
  }
  return On::Click;
}

}  // namespace tv
