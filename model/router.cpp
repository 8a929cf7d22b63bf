// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "model/router.h"

namespace tv {

Element* hitTest(Form& form, float x, float y) {
  for (Element& e : form.elements())
    if (e.onScreen && e.Visible && e.contains(x, y)) return &e;
  return nullptr;
}

void Router::deliver(Element& e, Event ev, int button, int shift, float x, float y) {
  dispatch_(e, ev, MouseArgs{button, shift, x - e.Left, y - e.Top});
}

Element* Router::pressOn(int button, int shift, float x, float y) {
  if (held_ == 0) {
    pressed_ = hitTest(form_, x, y);
    doublePress_ = false;
  }
  held_ |= button;
  if (pressed_) deliver(*pressed_, Event::MouseDown, button, shift, x, y);
  return pressed_;
}

void Router::press(int button, int shift, float x, float y) { pressOn(button, shift, x, y); }

void Router::doubleClick(int button, int shift, float x, float y) {
  const bool fresh = held_ == 0;
  Element* target = pressOn(button, shift, x, y);
  if (!target || !fresh) return;
  doublePress_ = true;
  dispatch_(*target, Event::DblClick, MouseArgs{});
}

void Router::move(int buttons, int shift, float x, float y) {
  if (held_ != 0) {
    if (pressed_) deliver(*pressed_, Event::MouseMove, buttons, shift, x, y);
    return;
  }
  if (Element* e = hitTest(form_, x, y)) deliver(*e, Event::MouseMove, buttons, shift, x, y);
}

void Router::release(int button, int shift, float x, float y) {
  if ((held_ & button) == 0) return;  // a release whose press we never saw
  Element* target = pressed_;
  held_ &= ~button;
  if (!target) {
    if (held_ == 0) doublePress_ = false;
    return;
  }
  // Whether the pointer is still over the pressed element is judged before its
  // release handler runs, so that what the handler shows or hides cannot change it.
  const bool over = hitTest(form_, x, y) == target;
  deliver(*target, Event::MouseUp, button, shift, x, y);
  if (held_ != 0) return;
  pressed_ = nullptr;
  const bool makesClick = over && !doublePress_;
  doublePress_ = false;
  if (makesClick) dispatch_(*target, Event::Click, MouseArgs{});
}

}  // namespace tv
