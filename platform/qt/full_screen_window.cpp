#include "platform/qt/full_screen_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "playback/player/player_component.h"

namespace tv {

FullScreenWindow::FullScreenWindow(PlayerComponent& player, std::function<void(bool on)> onFullScreen)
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
  connect(&player, &PlayerComponent::repaintNeeded, this, [this] {
    if (isVisible()) update();
  });
  connect(&player, &PlayerComponent::frameReady, this, [this] {
    if (isVisible()) update(view_.pictureArea(size()));
  });
}

void FullScreenWindow::cover(const QWidget& window) {
  QScreen* screen = window.screen();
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
  idle_.stop();
  unsetCursor();
  hide();
}

void FullScreenWindow::showStrip() {
  idle_.start();
  if (view_.placement() == StripPlacement::Over) return;
  unsetCursor();
  view_.setPlacement(StripPlacement::Over);
  update();
}

// The pointer hides with the strip; a slider drag keeps both.
void FullScreenWindow::idle() {
  if (QGuiApplication::mouseButtons() != Qt::NoButton) return idle_.start();
  setCursor(Qt::BlankCursor);
  view_.setPlacement(StripPlacement::Hidden);
  update();
}

void FullScreenWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  view_.paint(p, rect());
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
  view_.press(e->position(), size());
  view_.doubleClick(size());
}

void FullScreenWindow::keyPressEvent(QKeyEvent* e) {
  const auto key = focusedPlayerKey(e->keyCombination());
  if (key && view_.key(*key)) return;
  QWidget::keyPressEvent(e);
}

// Closed by the window manager: the player leaves full screen, nothing more.
void FullScreenWindow::closeEvent(QCloseEvent* e) {
  e->ignore();
  onFullScreen_(false);
}

}  // namespace tv
