// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "platform/qt/full_screen_window.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

namespace tv {

// Passes the window's mouse and key events to view_, which lays out and paints the picture and
// strip, while two single-shot timers take the strip and the channel name away again. Presses,
// moves and volume or mute keys go through showStrip(), which restarts idle_; when that runs out,
// idle() hides strip and pointer. Leaving is only asked for through onFullScreen_, and the owner
// answers by calling uncover(), so the full-screen state is kept in one place.
FullScreenWindow::FullScreenWindow(Player& player, std::function<void(bool on)> onFullScreen)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      view_(player, StripPlacement::Over),
      onFullScreen_(std::move(onFullScreen)) {
  setWindowTitle(QStringLiteral("Telvane"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  view_.setFullScreen(true);
  view_.onFullScreen = [this](bool on) { onFullScreen_(on); };
  view_.onChanged = [this] { update(); };
  idle_.setSingleShot(true);
  idle_.setInterval(kIdleMs);
  connect(&idle_, &QTimer::timeout, this, &FullScreenWindow::idle);
  nameTimer_.setSingleShot(true);
  nameTimer_.setInterval(kIdleMs);
  connect(&nameTimer_, &QTimer::timeout, this, [this] {
    name_.clear();
    update();
  });
  listening_ = player.listen({.repaintNeeded =
                                  [this] {
                                    if (isVisible()) update();
                                  },
                              .frameReady =
                                  [this] {
                                    if (isVisible()) update(view_.pictureArea(size()));
                                  }});
}

void FullScreenWindow::cover(const QWidget& window) {
  QScreen* screen = window.screen();
  // The geometry is set before the window is shown, so that it opens on this screen.
  if (screen) {
    setScreen(screen);
    setGeometry(screen->geometry());
  }
  showStrip();
  showFullScreen();
  raise();
  activateWindow();
  setFocus(Qt::ActiveWindowFocusReason);
}

void FullScreenWindow::uncover() {
  // A timer left running would fire on the hidden window and blank its pointer. A strip already
  // hidden stays so until cover() calls showStrip().
  idle_.stop();
  nameTimer_.stop();
  name_.clear();
  unsetCursor();
  hide();
}

void FullScreenWindow::showStrip() {
  // Restarted before the early return, so each further move puts off the hiding even when the
  // strip already shows.
  idle_.start();
  if (view_.placement() == StripPlacement::Over) return;
  unsetCursor();
  view_.setPlacement(StripPlacement::Over);
  update();
}

void FullScreenWindow::showName(const QString& name) {
  name_ = name;
  nameTimer_.start();
  update();
}

// The pointer hides with the strip; a slider drag, or the pointer resting on
// the strip, keeps both.
void FullScreenWindow::idle() {
  // The timer is single-shot, so staying visible means starting it again for another full
  // interval.
  if (QGuiApplication::mouseButtons() != Qt::NoButton) return idle_.start();
  if (view_.layout(size()).strip.contains(mapFromGlobal(QCursor::pos()))) return idle_.start();
  setCursor(Qt::BlankCursor);
  view_.setPlacement(StripPlacement::Hidden);
  update();
}

void FullScreenWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  view_.paint(p, rect());
  if (name_.isEmpty()) return;
  // Large, at the top left, on a dark plate that keeps it legible over any picture.
  QFont font = p.font();
  // A height of 1080 gives 60-pixel text; below 288 the floor of 16 applies.
  font.setPixelSize(std::max(16, height() / 18));
  font.setBold(true);
  p.setFont(font);
  const QFontMetrics metrics(font);
  const int pad = metrics.height() / 3;
  // The plate starts 2 pads in and adds 2 pads to the text, so even an elided name leaves 4 pads
  // free at the right.
  const QString text = metrics.elidedText(name_, Qt::ElideRight, width() - 8 * pad);
  const QRect box(2 * pad, 2 * pad, metrics.horizontalAdvance(text) + 2 * pad, metrics.height() + pad);
  p.fillRect(box, QColor(0, 0, 0, 170));
  p.setPen(Qt::white);
  p.drawText(box, Qt::AlignCenter, text);
}

void FullScreenWindow::mousePressEvent(QMouseEvent* e) {
  showStrip();
  if (e->button() == Qt::LeftButton) view_.press(e->position(), size());
}

void FullScreenWindow::mouseMoveEvent(QMouseEvent* e) {
  showStrip();
  view_.move(e->position(), size(), e->buttons() & Qt::LeftButton);
}

void FullScreenWindow::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) view_.release(e->position(), size());
}

void FullScreenWindow::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  // Qt delivers the second press of a double-click as this event alone, so the view is given that
  // press first.
  view_.press(e->position(), size());
  view_.doubleClick(size());
}

void FullScreenWindow::keyPressEvent(QKeyEvent* e) {
  const auto key = focusedPlayerKey(e->keyCombination());
  if (key && view_.key(*key)) {
    // What a volume or mute key did shows on the strip.
    if (*key == PlayerKey::VolumeUp || *key == PlayerKey::VolumeDown || *key == PlayerKey::ToggleMute) showStrip();
    return;
  }
  if (onKey && onKey(e->keyCombination())) return;
  QWidget::keyPressEvent(e);
}

// Closed by the window manager: the player leaves full screen, nothing more.
void FullScreenWindow::closeEvent(QCloseEvent* e) {
  // Ignoring the event keeps the window open; the owner's uncover() hides it, ready for the next
  // cover().
  e->ignore();
  onFullScreen_(false);
}

}  // namespace tv
