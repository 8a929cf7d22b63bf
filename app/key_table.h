// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Which handler serves which key on which element: the keyboard's routing
// table, beside the pointer's (routing_table.h).
#pragma once

#include <array>
#include <string_view>

#include "model/context.h"
#include "model/keys.h"

namespace tv {

struct KeyRoute {
  std::string_view element;
  Key key;
  Handler handler;
};

inline constexpr std::size_t kKeyRouteCount = 7;
extern const std::array<KeyRoute, kKeyRouteCount> kKeyRoutes;

// The handler for a key on an element, or null when the element takes no such key.
Handler findKeyHandler(std::string_view element, Key key);

}  // namespace tv
