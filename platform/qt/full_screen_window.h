// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The player's own full screen: a top-level window of its own that covers the
// screen holding the skin window and shows the player's picture, fitted, with
// black around it. The skin window is left exactly as it was (place, size, on
// top, layout and routing), so that leaving restores it by hiding this one.
// The strip lies over the picture's bottom while the pointer moves, a volume
// or mute key is pressed or the pointer rests on the strip, and hides with the
// pointer kIdleMs after. A new channel's name shows over the picture for kIdleMs.
#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>

#include "platform/qt/player_view.h"

namespace tv {

class Player;

class FullScreenWindow : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kIdleMs = 2000;

  // `onFullScreen(false)` asks to leave (Esc, F11, F, a double-click, the
  // strip's button, the window closed by the window manager).
  FullScreenWindow(Player& player, std::function<void(bool on)> onFullScreen);

  // Covers the screen that holds `window` and takes the keyboard.
  void cover(const QWidget& window);
  void uncover();

  PlayerView& view() { return view_; }
  // Shows a channel's name over the picture for a while.
  void showName(const QString& name);
  // Keys the player does not take itself (channel up and down); true when taken.
  std::function<bool(QKeyCombination key)> onKey;
  // The name as it shows now; empty once it has gone.
  QString shownName() const { return name_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void showStrip();
  void idle();

  PlayerView view_;
  std::function<void(bool)> onFullScreen_;
  QTimer idle_;
  QString name_;
  QTimer nameTimer_;
  PlayerSubscription listening_;  // last: it ends before the rest goes
};

}  // namespace tv
