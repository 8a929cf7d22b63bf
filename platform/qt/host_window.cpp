// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "platform/qt/host_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "platform/qt/accessible_skin.h"
#include "platform/qt/utf8_text.h"
#include "platform/qt/skin_focus.h"
#include "platform/qt/twips.h"
#include "platform/qt/window_icon.h"
#include "platform/qt/window_input.h"
#include "skin/skin_table.h"
#include "support/timing/timing.h"

namespace tv {

namespace {

qreal screenRatio() {
  return QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1.0;
}

}  // namespace

HostWindow::HostWindow(Form& form, Router& router, Player& player)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      form_(form),
      canvas_(form, form[skinRowWithRole("player").name], screenRatio()),
      place_(*this, player, form[skinRowWithRole("player").name], form[skinRowWithRole("name plate text").name],
             {.fullScreen = [this](bool on) { setFullScreen(on); },
              .key = [this](Key key) { return routeKey(place_.element(), key); }}),
      widgets_(*this, {.pointer = [this](QMouseEvent* e) { input_->pointer(e); },
                       .key = [this](const Element& e, Key key) { return routeKey(e, key); },
                       .doubleClick = [this](float x, float y) { doubleClickAt(x, y); }}) {
  // Before any widget exists: making one already asks for its accessible object.
  installSkinAccessibility();
  setWindowTitle(qs(kWindow.caption));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  QWidget::resize(toPixels(form.Width()), toPixels(form.Height()));

  widgets_.make(form);
  focus_ = std::make_unique<SkinFocus>(*this, form, widgets_.widgets());
  input_ = std::make_unique<WindowInput>(*this, form, router, place_, *focus_,
                                         WindowInput::Hooks{
                                             .ended = [this] { return ended_; },
                                             .afterEvent = [this] { afterEvent(); },
                                             .routeKey = [this](const Element& e, Key key) { return routeKey(e, key); },
                                         });
  focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this] { refreshRing(); });
  // Whether the ring shows depends on the last input of any of our widgets.
  qApp->installEventFilter(this);
  form.setBackend(this);
  accessibility_ = std::make_unique<SkinAccessibility>(*this, form, player);
  focus_->onPainted = [this](const Element& e) {
    refreshRing();
    if (accessibility_) accessibility_->focusMoved(e);
  };
  afterEvent();
  // The task bar has our icon from the moment the window is mapped: the
  // native window is made now, before show(), to carry its smallest size.
  create();
  giveFirstIcon(*this);
}

// The accessible objects go first, while everything they read still stands;
// the focus watch before the children, whose deletion moves the focus.
HostWindow::~HostWindow() {
  accessibility_.reset();
  disconnect(focusWatch_);
  form_.setBackend(nullptr);
}

Form& HostWindow::form() { return form_; }

const Element* HostWindow::focusedPainted() const { return focus_ ? focus_->painted() : nullptr; }

void HostWindow::setFullScreen(bool on) {
  if (on == place_.fullScreen() || ended_) return;
  place_.setFullScreen(on);
  if (accessibility_) accessibility_->say(on ? QStringLiteral("full screen") : QStringLiteral("full screen off"));
}

void HostWindow::afterEvent() {
  widgets_.sync();
  place_.follow(canvas_.stripCoveredFrom());
  if (const QRegion dirty = canvas_.changed(); !dirty.isEmpty()) update(dirty);
  if (focus_) focus_->follow();
  refreshRing();
  if (accessibility_) accessibility_->update();
}

bool HostWindow::routeKey(const Element& element, Key key) {
  if (ended_ || !onKey || !onKey(element.Name, key)) return false;
  if (!ended_) afterEvent();
  return true;
}

// Keyboard input anywhere in the window shows the ring; a pointer press hides it.
bool HostWindow::eventFilter(QObject* watched, QEvent* e) {
  const QEvent::Type type = e->type();
  if ((type == QEvent::KeyPress || type == QEvent::MouseButtonPress) && watched->isWidgetType()) {
    const bool keys = type == QEvent::KeyPress;
    if (keys != keyboardUsed_ && static_cast<QWidget*>(watched)->window() == this) {
      keyboardUsed_ = keys;
      refreshRing();
    }
  }
  return QWidget::eventFilter(watched, e);
}

void HostWindow::refreshRing() {
  if (const QRegion dirty = canvas_.moveRing(focus_ && keyboardUsed_ ? focus_->ring() : QRect()); !dirty.isEmpty())
    update(dirty);
}

void HostWindow::drawNow() {
  afterEvent();
  // The list view lays out new rows from a timer, which a message's own event
  // loop would run only after the message is drawn.
  widgets_.layOutRows();
  repaint();
}

void HostWindow::clickAt(float x, float y) { input_->clickAt(x, y); }
void HostWindow::doubleClickAt(float x, float y) { input_->doubleClickAt(x, y); }
void HostWindow::componentInput(Element& e, Event ev, const MouseArgs& a) { input_->component(e, ev, a); }

void HostWindow::mousePressEvent(QMouseEvent* e) {
  timingPoint("press");
  input_->pointer(e);
}
void HostWindow::mouseReleaseEvent(QMouseEvent* e) {
  timingPoint("release");
  input_->pointer(e);
}
void HostWindow::mouseDoubleClickEvent(QMouseEvent* e) { input_->pointer(e); }
void HostWindow::mouseMoveEvent(QMouseEvent* e) { input_->pointer(e); }

void HostWindow::paintEvent(QPaintEvent* e) {
  timingPoint("paint-begin");
  QPainter p(this);
  canvas_.paint(p, e->rect(), [this](QPainter& painter, const QRect& r) { place_.view().paint(painter, r); });
  if (!painted_) {
    painted_ = true;
    timingPoint("first-paint");
    QTimer::singleShot(0, this, [this] { giveEveryIcon(*this); });
    if (onFirstPaint) QTimer::singleShot(0, this, [this] { onFirstPaint(); });
  }
  timingPoint("paint-end");
}

bool HostWindow::event(QEvent* e) {
  // Before the toolkit picks a widget for the focus: the skin's order starts with the player.
  if (e->type() == QEvent::WindowActivate && !focusWidget()) focus_->enter();
  if (e->type() == QEvent::ToolTip) {
    input_->toolTip(static_cast<QHelpEvent*>(e));
    return true;
  }
  return QWidget::event(e);
}

bool HostWindow::focusNextPrevChild(bool next) { return focus_->step(next); }

void HostWindow::keyPressEvent(QKeyEvent* e) {
  if (!input_->key(e)) QWidget::keyPressEvent(e);
}

void HostWindow::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  form_.windowResized(toTwips(width()), toTwips(height()));
  afterEvent();
  timingPoint("resized");
}

void HostWindow::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  form_.windowMoved(toTwips(x()), toTwips(y()));
}

// The window system sends no Resize when it minimises or restores the window,
// so the layout runs here on both.
void HostWindow::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() != QEvent::WindowStateChange) return;
  const bool minimised = isMinimized();
  if (minimised == minimised_) return;
  minimised_ = minimised;
  form_.windowStateChanged(minimised ? 1 : 0);
  form_.runResize();
  afterEvent();
}

// A window manager's close is the end of the program, as the exit button is:
// a running update stops where it is.
void HostWindow::closeEvent(QCloseEvent* e) {
  ended_ = true;
  QWidget::closeEvent(e);
}

void HostWindow::resize(float& width, float& height) {
  // The toolkit keeps a window at least one pixel in each direction; the
  // model reads that back, so the layout always sees a real window size.
  const int w = std::max(1, toPixels(width));
  const int h = std::max(1, toPixels(height));
  QWidget::resize(w, h);
  width = toTwips(w);
  height = toTwips(h);
}

void HostWindow::move(float left, double top) {
  QWidget::move(toPixels(left), static_cast<int>(std::lround(top / kTwipsPerPixel)));
}

void HostWindow::setWindowState(int state) {
  if (state == 1)
    showMinimized();
  else
    showNormal();
}

std::uintptr_t HostWindow::handle() const {
  return windowHandle() ? static_cast<std::uintptr_t>(windowHandle()->winId()) : 0;
}

}  // namespace tv
