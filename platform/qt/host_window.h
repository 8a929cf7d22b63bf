// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The main window on screen: a frameless top-level widget that composes the
// skin's painting (SkinCanvas), its input (WindowInput), its native widgets
// (HostedWidgets) and the player's place (PlayerPlace), and brings them in
// line with the model after every event. Qt's own events stay in here and in
// those rooms; the rest sees only the model.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string_view>

#include "model/keys.h"
#include "model/router.h"
#include "platform/qt/hosted_widgets.h"
#include "platform/qt/player_place.h"
#include "platform/qt/skin_canvas.h"

namespace tv {

class Player;
class FullScreenWindow;
class SkinAccessibility;
class SkinFocus;
class WindowInput;

class HostWindow : public QWidget, public WindowBackend {
  Q_OBJECT
 public:
  // Draws `form` and feeds `router`; the player's element shows `player`.
  HostWindow(Form& form, Router& router, Player& player);
  ~HostWindow() override;

  // Brings the native widgets in line with the model and schedules a repaint.
  // Runs after every dispatched event; the event pump runs it too.
  void afterEvent();
  // afterEvent(), then draws the window and its widgets at once, the channel
  // panel's new rows included: what a handler did is on screen before a
  // modal message takes over.
  void drawNow();
  // Stops taking input: the program is ending.
  void end() { ended_ = true; }
  // Whether the program is ending: end() ran or the window was closed.
  bool ended() const { return ended_; }

  // Shows the player on its own over the whole screen, or leaves that and
  // shows the skin window as it was.
  void setFullScreen(bool on);
  bool fullScreen() const { return place_.fullScreen(); }
  // The player as this window shows it.
  PlayerView& playerView() { return place_.view(); }

  // What the router gets from a real click (the pointer arriving, press,
  // release) or double-click at a window point, in twips. Ignored while a
  // button is held.
  void clickAt(float x, float y);
  void doubleClickAt(float x, float y);

  Form& form();
  // The skin's accessible objects; null once the window is being destroyed.
  SkinAccessibility* accessibility() const { return accessibility_.get(); }
  // The painted element with the keyboard focus (the player, a play tile), or null.
  const Element* focusedPainted() const;

  // Pointer input on the player's element, for its own control strip.
  void componentInput(Element& e, Event ev, const MouseArgs& a);

  // The banner's container, where the web view is placed once it is loaded.
  QWidget* bannerContainer() const { return widgets_.banner(); }
  // Runs once, right after the first paint has been drawn.
  std::function<void()> onFirstPaint;
  // Hands a key on an element to its handler; false when it takes no such key.
  std::function<bool(std::string_view element, Key key)> onKey;
  // A key for the handlers of `element`, as if pressed while it has the focus
  // (the player's also while it fills the screen, and MPRIS's next and previous).
  bool routeKey(const Element& element, Key key);
  // The full-screen window, once full screen was entered.
  FullScreenWindow* fullScreenWindow() const { return place_.fullScreenWindow(); }

  // WindowBackend
  void resize(float& width, float& height) override;
  void move(float left, double top) override;
  void setWindowState(int state) override;
  std::uintptr_t handle() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void changeEvent(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool event(QEvent* e) override;
  bool focusNextPrevChild(bool next) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void refreshRing();

  Form& form_;
  SkinCanvas canvas_;
  PlayerPlace place_;
  HostedWidgets widgets_;
  std::unique_ptr<SkinFocus> focus_;
  std::unique_ptr<WindowInput> input_;
  QMetaObject::Connection focusWatch_;
  std::unique_ptr<SkinAccessibility> accessibility_;
  bool ended_ = false;
  // The ring shows only after the keyboard was used, until the next pointer press.
  bool keyboardUsed_ = false;
  bool painted_ = false;
  bool minimised_ = false;
};

}  // namespace tv
