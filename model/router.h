// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Pointer routing: turns raw pointer input on the window into element events.
//
//  1. Press, move without a held button, click and double-click go to the top-most
//     visible on-screen element whose rectangle holds the pointer. Transparent
//     pixels count as part of the element, and an element without a handler still
//     takes the event. Where no element lies, nothing is delivered.
//  2. From a press until every button is up, moves and releases go to the element
//     that took the first press, wherever the pointer is, even if it was hidden.
//  3. A click goes to the pressed element only when, at the release, the pointer is
//     still over it (it is the top-most visible element there).
//  4. Press, move and release carry the button, the shift state and X, Y in twips
//     relative to the element's top-left corner.
//
// A double-click arrives from the toolkit as its second press: that press is
// delivered as MouseDown, then DblClick goes to the same element, and its release
// gives MouseUp but no Click (the first press and release already made one).
#pragma once

#include <cstdint>
#include <functional>

#include "model/form.h"

namespace tv {

enum class Event : std::uint8_t { MouseDown, MouseMove, MouseUp, Click, DblClick };

// Button: 1 left, 2 right, 4 middle. Shift: 1 shift, 2 control, 4 alt.
struct MouseArgs {
  int Button = 0;
  int Shift = 0;
  float X = 0;
  float Y = 0;
};

using Dispatch = std::function<void(Element&, Event, const MouseArgs&)>;

// The top-most visible on-screen element holding the point (window twips), or null.
Element* hitTest(Form& form, float x, float y);

class Router {
 public:
  Router(Form& form, Dispatch dispatch) : form_(form), dispatch_(std::move(dispatch)) {}

  // Raw input in window twips.
  void press(int button, int shift, float x, float y);
  void doubleClick(int button, int shift, float x, float y);
  void move(int buttons, int shift, float x, float y);
  void release(int button, int shift, float x, float y);

  // The element holding the capture, or null when no button is held.
  Element* captured() const { return pressed_; }

 private:
  Element* pressOn(int button, int shift, float x, float y);
  void deliver(Element& e, Event ev, int button, int shift, float x, float y);

  Form& form_;
  Dispatch dispatch_;
  Element* pressed_ = nullptr;
  int held_ = 0;
  bool doublePress_ = false;
};

}  // namespace tv
