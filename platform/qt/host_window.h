// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The main window on screen: a frameless top-level widget that draws the
// window model, turns raw pointer input into router calls and keeps the
// native widgets (list box, text boxes, banner) in line with the model after
// every event. Qt's own events stay in here; the rest sees only the model.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/keys.h"
#include "model/router.h"
#include "platform/qt/player_view.h"
#include "platform/qt/skin_painter.h"

class QLineEdit;

namespace tv {

class Player;
class FullScreenWindow;
class ChannelListView;
class ChannelListModel;
class SkinAccessibility;
class SkinFocus;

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
  bool fullScreen() const { return fullScreen_; }
  // The player as this window shows it.
  PlayerView& playerView() { return view_; }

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
  QWidget* bannerContainer() const { return banner_; }
  // Runs once, right after the first paint has been drawn.
  std::function<void()> onFirstPaint;
  // Hands a key on an element to its handler; false when it takes no such key.
  std::function<bool(std::string_view element, Key key)> onKey;
  // A key for the handlers of `element`, as if pressed while it has the focus
  // (the player's also while it fills the screen, and MPRIS's next and previous).
  bool routeKey(const Element& element, Key key);
  // The full-screen window, once full screen was entered.
  FullScreenWindow* fullScreenWindow() const { return fullScreenWindow_.get(); }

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
  // Tells the player the height its picture is shown at, in device pixels.
  void tellPictureHeight();
  struct Native {
    Element* element;
    QWidget* widget;
  };
  // What of an element shows on screen, as last drawn. Of a caption only the
  // part that can show is kept: comparing it costs the same whatever its length.
  struct Look {
    QRect rect;
    bool visible = false;
    bool stretch = false;
    std::string caption;
    std::size_t captionSize = 0;
    bool operator==(const Look&) const = default;
  };
  enum class Input { Press, Release, DoubleClick, Move };
  void pointer(QMouseEvent* e);
  void route(Input input, int button, int shift, float x, float y);
  void refreshRing();
  QWidget* makeNative(Element& e);
  void syncNative(const Native& n);
  QRect playerRect() const;
  int stripCoveredFrom() const;

  Form& form_;
  Router& router_;
  Player& player_;
  Element& playerElement_;
  const Element& plate_;
  PlayerView view_;
  std::unique_ptr<FullScreenWindow> fullScreenWindow_;
  bool fullScreen_ = false;
  int coveredFrom_ = -1;  // as last given to the view
  SkinPainter painter_;
  std::vector<Native> natives_;
  std::vector<Look> looks_;
  // The panel's tooltip source as last set, in the same bounded form.
  std::string tipPrefix_;
  std::size_t tipSize_ = 0;
  ChannelListView* list_ = nullptr;
  ChannelListModel* listModel_ = nullptr;
  QWidget* banner_ = nullptr;
  std::unique_ptr<SkinFocus> focus_;
  QMetaObject::Connection focusWatch_;
  QRect ringDrawn_;
  std::unique_ptr<SkinAccessibility> accessibility_;
  bool ended_ = false;
  // The ring shows only after the keyboard was used, until the next pointer press.
  bool keyboardUsed_ = false;
  std::string plateShown_;  // the name plate's text as last seen, for full screen's name
  bool painted_ = false;
  bool minimised_ = false;
  PlayerSubscription listening_;  // last: it ends before the rest goes
};

}  // namespace tv
