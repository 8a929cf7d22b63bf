// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The player's place in the skin window: its rectangle, its view (what a
// frame repaints), full screen in a window of its own, the picture height an
// adaptive stream chooses its variant by, the desktop's media keys, and the
// new channel's name over the picture while it fills the screen.
//
// Threads: the UI thread only.
#pragma once

#include <QRect>
#include <functional>
#include <memory>
#include <string>

#include "model/keys.h"
#include "model/player.h"
#include "model/router.h"
#include "platform/qt/player_view.h"

class QWidget;

namespace tv {

class FullScreenWindow;

class PlayerPlace {
 public:
  struct Hooks {
    // The view or the full-screen window asks to enter or leave full screen.
    std::function<void(bool on)> fullScreen;
    // A key for the player's handlers (channel up and down) while it fills the
    // screen; true when one took it.
    std::function<bool(Key key)> key;
  };
  // `element` is the player's, `plate` the name plate's text, both of the
  // form `window` draws.
  PlayerPlace(QWidget& window, Player& player, const Element& element, const Element& plate, Hooks hooks);
  ~PlayerPlace();

  Player& player() { return player_; }
  PlayerView& view() { return view_; }
  const Element& element() const { return element_; }
  // The player's rectangle in the window, logical pixels.
  QRect rect() const;

  bool fullScreen() const { return fullScreen_; }
  FullScreenWindow* fullScreenWindow() const { return fullScreenWindow_.get(); }
  // Enters or leaves full screen; the skin window stays as it is.
  void setFullScreen(bool on);

  // After every event: the picture height, what covers the strip (`coveredFrom`,
  // from the player's left), and the plate's new name over a full-screen picture.
  void follow(int coveredFrom);
  // Pointer input on the player's element, for its control strip; `a` in the element's twips.
  void pointer(Event ev, const MouseArgs& a);
  // The tooltip at a window point inside the player's rectangle.
  QString toolTipAt(QPoint at) const;

 private:
  void tellPictureHeight();

  QWidget& window_;
  Player& player_;
  const Element& element_;
  const Element& plate_;
  Hooks hooks_;
  PlayerView view_;
  std::unique_ptr<FullScreenWindow> fullScreenWindow_;
  bool fullScreen_ = false;
  int coveredFrom_ = -1;          // as last given to the view
  std::string plateShown_;        // the name plate's text as last seen, for full screen's name
  PlayerSubscription listening_;  // last: it ends before the rest goes
};

}  // namespace tv
