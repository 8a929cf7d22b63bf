// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The player's keys: the ones it takes while it holds the keyboard focus (or
// fills the screen), and the desktop's media keys, which it takes while its
// window is active wherever the focus is; and the keys the window hands to the
// handlers. Constant tables.
#pragma once

#include <QKeyCombination>
#include <optional>
#include <span>

#include "model/keys.h"

namespace tv {

enum class PlayerKey { TogglePause, Stop, ToggleMute, VolumeUp, VolumeDown, ToggleFullScreen, LeaveFullScreen };

// How far one press of a volume key moves the volume, of 0..100.
inline constexpr int kVolumeStep = 5;

// A key pressed while the player has the focus, without Control, Alt or Meta
// (the skin's own shortcuts, if it ever has any, keep those).
std::optional<PlayerKey> focusedPlayerKey(QKeyCombination key);

// The media keys, taken while the window is active.
std::span<const Qt::Key> mediaKeys();
std::optional<PlayerKey> mediaPlayerKey(Qt::Key key);

// A key the window routes to the handlers of the element with the focus
// (Enter, Space, channel up and down), or none.
std::optional<Key> routedKey(QKeyCombination key);

}  // namespace tv
