// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The skin window's input: pointer events in window twips to the router,
// the pointer input the router hands to the player's element on to its
// control strip, keys on the painted element with the focus to the player
// or the handlers, and the tooltip of whatever lies under the pointer.
//
// Threads: the UI thread only.
#pragma once

#include <functional>

#include "model/keys.h"
#include "model/router.h"

class QHelpEvent;
class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace tv {

class PlayerPlace;
class SkinFocus;

class WindowInput {
 public:
  struct Hooks {
    std::function<bool()> ended;                        // the program is ending: input is dropped
    std::function<void()> afterEvent;                   // after every event the router dispatched
    std::function<bool(const Element&, Key)> routeKey;  // a key for the element's handlers; true when taken
  };
  WindowInput(QWidget& window, Form& form, Router& router, PlayerPlace& player, SkinFocus& focus, Hooks hooks);

  // A pointer event on the window or one of its widgets.
  void pointer(QMouseEvent* e);
  // What the router gets from a real click (the pointer arriving, press,
  // release) or double-click at a window point, in twips. Ignored while a
  // button is held.
  void clickAt(float x, float y);
  void doubleClickAt(float x, float y);
  // Pointer input the router gave the element `e`: the player's goes to its strip.
  void component(Element& e, Event ev, const MouseArgs& a);
  // A key pressed while the window itself has the focus; false when none of
  // the skin's elements took it.
  bool key(QKeyEvent* e);
  // Shows the tooltip of what lies at the help event's point, or hides it.
  void toolTip(QHelpEvent* e);

 private:
  enum class Input { Press, Release, DoubleClick, Move };
  void route(Input input, int button, int shift, float x, float y);

  QWidget& window_;
  Form& form_;
  Router& router_;
  PlayerPlace& player_;
  SkinFocus& focus_;
  Hooks hooks_;
};

}  // namespace tv
