// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "platform/qt/window_input.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QWidget>

#include "platform/qt/player_keys.h"
#include "platform/qt/player_place.h"
#include "platform/qt/skin_focus.h"
#include "platform/qt/tool_tip_text.h"
#include "platform/qt/twips.h"
#include "support/timing/timing.h"

namespace tv {

namespace {

int buttonOf(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton:
      return 1;
    case Qt::RightButton:
      return 2;
    case Qt::MiddleButton:
      return 4;
    default:
      return 0;
  }
}

int buttonsOf(Qt::MouseButtons bs) {
  return (bs & Qt::LeftButton ? 1 : 0) | (bs & Qt::RightButton ? 2 : 0) | (bs & Qt::MiddleButton ? 4 : 0);
}

int shiftOf(Qt::KeyboardModifiers m) {
  return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

}  // namespace

WindowInput::WindowInput(QWidget& window, Form& form, Router& router, PlayerPlace& player, SkinFocus& focus,
                         Hooks hooks)
    : window_(window), form_(form), router_(router), player_(player), focus_(focus), hooks_(std::move(hooks)) {}

void WindowInput::pointer(QMouseEvent* e) {
  const QPointF at = window_.mapFromGlobal(e->globalPosition());
  const float x = toTwips(at.x()), y = toTwips(at.y());
  const int shift = shiftOf(e->modifiers());
  switch (e->type()) {
    case QEvent::MouseButtonPress:
      route(Input::Press, buttonOf(e->button()), shift, x, y);
      break;
    case QEvent::MouseButtonDblClick:
      route(Input::DoubleClick, buttonOf(e->button()), shift, x, y);
      break;
    case QEvent::MouseButtonRelease:
      route(Input::Release, buttonOf(e->button()), shift, x, y);
      break;
    case QEvent::MouseMove:
      route(Input::Move, buttonsOf(e->buttons()), shift, x, y);
      break;
    default:
      return;
  }
}

// For a move `button` holds every button that is down.
void WindowInput::route(Input input, int button, int shift, float x, float y) {
  if (hooks_.ended()) return;
  switch (input) {
    case Input::Press:
      router_.press(button, shift, x, y);
      break;
    case Input::DoubleClick:
      router_.doubleClick(button, shift, x, y);
      break;
    case Input::Release:
      router_.release(button, shift, x, y);
      break;
    case Input::Move:
      router_.move(button, shift, x, y);
      break;
  }
  if (!hooks_.ended()) hooks_.afterEvent();
  timingPoint("dispatched");
}

void WindowInput::clickAt(float x, float y) {
  if (router_.captured()) return;
  route(Input::Move, 0, 0, x, y);
  route(Input::Press, 1, 0, x, y);
  route(Input::Release, 1, 0, x, y);
}

// As the toolkit delivers a double-click: press, release, double-click, release.
void WindowInput::doubleClickAt(float x, float y) {
  if (router_.captured()) return;
  route(Input::Move, 0, 0, x, y);
  route(Input::Press, 1, 0, x, y);
  route(Input::Release, 1, 0, x, y);
  route(Input::DoubleClick, 1, 0, x, y);
  route(Input::Release, 1, 0, x, y);
}

void WindowInput::component(Element& e, Event ev, const MouseArgs& a) {
  if (&e != &player_.element()) return;
  if (ev == Event::MouseDown && a.Button == 1) focus_.take(e);  // as in any player, a press on it gives it the keys
  player_.pointer(ev, a);
}

// The player takes its own keys while it holds the focus (Enter, as on the
// other painted elements, presses: it plays or pauses), and hands channel up
// and down to the handlers; Space or Enter presses any other painted element
// with the focus, as a click at its centre.
bool WindowInput::key(QKeyEvent* e) {
  const Element* painted = focus_.painted();
  const int key = e->key();
  const bool press = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
  if (painted == &player_.element()) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      player_.player().togglePause();
      return true;
    }
    const auto action = focusedPlayerKey(e->keyCombination());
    if (action && player_.view().key(*action)) return true;
    const auto routed = routedKey(e->keyCombination());
    return routed && hooks_.routeKey(*painted, *routed);
  }
  if (painted && press) {
    clickAt(painted->Left + painted->Width / 2, painted->Top + painted->Height / 2);
    return true;
  }
  return false;
}

void WindowInput::toolTip(QHelpEvent* e) {
  const Element* el = hitTest(form_, toTwips(e->pos().x()), toTwips(e->pos().y()));
  std::string tip;
  if (el == &player_.element())
    tip = player_.toolTipAt(e->pos()).toStdString();
  else if (el)
    tip = el->ToolTipText;
  if (!tip.empty())
    QToolTip::showText(e->globalPos(), toolTipFor(tip, &window_), &window_);
  else
    QToolTip::hideText();
}

}  // namespace tv
