// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "platform/qt/player_keys.h"

#include <array>

namespace tv {

namespace {

// Several keys may share an action, but a key should stand once in a table, as find() stops at the
// first match.
struct KeyRow {
  Qt::Key key;
  PlayerKey action;
};

constexpr std::array kFocusedKeys = {
    KeyRow{Qt::Key_Space, PlayerKey::TogglePause},
    KeyRow{Qt::Key_M, PlayerKey::ToggleMute},
    KeyRow{Qt::Key_Up, PlayerKey::VolumeUp},
    KeyRow{Qt::Key_Down, PlayerKey::VolumeDown},
    KeyRow{Qt::Key_F, PlayerKey::ToggleFullScreen},
    KeyRow{Qt::Key_F11, PlayerKey::ToggleFullScreen},
    KeyRow{Qt::Key_Escape, PlayerKey::LeaveFullScreen},
};

// Most desktops send "play" for a keyboard's one play/pause key.
constexpr std::array kMediaKeys = {
    KeyRow{Qt::Key_MediaPlay, PlayerKey::TogglePause},  KeyRow{Qt::Key_MediaTogglePlayPause, PlayerKey::TogglePause},
    KeyRow{Qt::Key_MediaPause, PlayerKey::TogglePause}, KeyRow{Qt::Key_MediaStop, PlayerKey::Stop},
    KeyRow{Qt::Key_VolumeMute, PlayerKey::ToggleMute},  KeyRow{Qt::Key_VolumeUp, PlayerKey::VolumeUp},
    KeyRow{Qt::Key_VolumeDown, PlayerKey::VolumeDown},
};

// Built from kMediaKeys at compile time, so a key added there is listed here as well. It has
// static storage because mediaKeys() returns a view of it.
constexpr auto kMediaKeyList = [] {
  std::array<Qt::Key, kMediaKeys.size()> keys{};
  for (std::size_t i = 0; i < kMediaKeys.size(); ++i) keys[i] = kMediaKeys[i].key;
  return keys;
}();

template <std::size_t N>
std::optional<PlayerKey> find(const std::array<KeyRow, N>& rows, Qt::Key key) {
  for (const KeyRow& row : rows)
    if (row.key == key) return row.action;
  return std::nullopt;
}

}  // namespace

std::optional<PlayerKey> focusedPlayerKey(QKeyCombination key) {
  // Shift and the keypad flag are let through: Shift+M mutes as M does, while Ctrl+M gives none.
  if (key.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;
  if (auto action = find(kFocusedKeys, key.key())) return action;
  return find(kMediaKeys, key.key());
}

std::optional<Key> routedKey(QKeyCombination key) {
  // The keypad flag is masked out, or the keypad's Enter would count as a key with a modifier and
  // be refused below.
  const Qt::KeyboardModifiers mods =
      key.keyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  // Control must be the only modifier. Ctrl+Shift+Up fails this test and then the next one, and
  // gives none.
  if (mods == Qt::ControlModifier) {
    if (key.key() == Qt::Key_Up) return Key::CtrlUp;
    if (key.key() == Qt::Key_Down) return Key::CtrlDown;
    return std::nullopt;
  }
  if (mods != Qt::NoModifier) return std::nullopt;
  switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return Key::Enter;
    case Qt::Key_Space:
      return Key::Space;
    case Qt::Key_PageUp:
      return Key::PageUp;
    case Qt::Key_PageDown:
      return Key::PageDown;
    default:
      return std::nullopt;
  }
}

std::span<const Qt::Key> mediaKeys() { return kMediaKeyList; }

// Looks in the media table alone. These keys work wherever the focus is, so Space or M must give
// none here, or typing in a text box would work the player.
std::optional<PlayerKey> mediaPlayerKey(Qt::Key key) { return find(kMediaKeys, key); }

}  // namespace tv
