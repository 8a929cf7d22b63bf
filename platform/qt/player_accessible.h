// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The player's control strip for assistive technology: a group "player" that
// holds play/pause, stop, mute and full screen (buttons that press), the volume and the
// position bar (sliders with their values), the status (a label) and a
// notice: a notification that shows each new state, volume, mute and full
// screen once, which screen readers speak wherever the focus is. It works the
// player through its public commands only, the ones the strip's own buttons use.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QRect>
#include <QString>
#include <QTimer>
#include <array>
#include <functional>

#include "model/player.h"

class QAccessibleInterface;

namespace tv {

class PlayerView;
class PlayerPart;

class PlayerAccessible : public QObject {
  Q_OBJECT
 public:
  // `window`: the object whose accessible interface is the group's parent.
  // `area`: the player's rectangle on the screen, logical pixels.
  // `focused`: whether the player holds the keyboard focus.
  // `view`: how the window lays out the player's strip.
  PlayerAccessible(Player& player, PlayerView& view, QObject* window, std::function<QRect()> area,
                   std::function<bool()> focused);
  // Deletes every interface it made; the player outlives it.
  ~PlayerAccessible() override;

  QAccessibleInterface* group() const;
  // Tells assistive technology that the player took the keyboard focus.
  void announceFocus();
  // Shows `message` as the notice (full screen on and off).
  void say(const QString& message);

  enum class Part { Group, PlayPause, Stop, Mute, Volume, Position, Status, FullScreen, Notice };
  static constexpr int kParts = 8;  // the group's children
  // Messages closer together than this are told as the last of them: a
  // screen reader reads the notice when it gets to it, and would say the
  // newest words once for each.
  static constexpr int kNoticeGatherMs = 250;
  // A new buffering is told at most this often: a stream that stalls and
  // plays by turns would otherwise be heard over.
  static constexpr int kBufferingQuietMs = 5000;

 private:
  friend class PlayerPart;
  // What was last announced, to announce only what changed.
  struct Shown {
    QString playPause;
    bool muted = false, position = false;
    int volume = -1, second = -1;
  };
  Shown look() const;
  void announce();
  void statusChanged();
  void showNotice();
  QRect rectOf(Part part) const;

  Player& player_;
  PlayerView& view_;
  QObject* window_;
  std::function<QRect()> area_;
  std::function<bool()> focused_;
  // The group first. Qt's accessibility cache holds them; they are deleted through it.
  std::array<PlayerPart*, kParts + 1> parts_{};
  Shown shown_;
  QString notice_;
  QString pending_;
  QTimer noticeLater_;
  QString statusTold_;
  QElapsedTimer bufferingTold_;
  PlayerSubscription listening_;  // last: it ends before the rest goes
};

}  // namespace tv
