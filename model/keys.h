// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The keys the handlers take, as the host routes them to the element with the
// keyboard focus (the player also while it fills the screen). Keys the
// toolkit's own widgets handle (typing, arrows in the panel, Tab) never come here.
#pragma once

#include <cstdint>

namespace tv {

enum class Key : std::uint8_t { Enter, Space, PageUp, PageDown, CtrlUp, CtrlDown };

}  // namespace tv
