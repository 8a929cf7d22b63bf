// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "platform/qt/host_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QToolTip>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "platform/qt/accessible_skin.h"
#include "platform/qt/channel_list_model.h"
#include "platform/qt/full_screen_window.h"
#include "platform/qt/native_widgets.h"
#include "platform/qt/skin_focus.h"
#include "platform/qt/twips.h"
#include "platform/qt/utf8_text.h"
#include "platform/qt/x11_icon.h"
#include "skin/artwork/artwork.h"
#include "skin/skin_table.h"
#include "support/display_text/display_text.h"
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

// A tooltip for server text: plain, and no wider than the screen it shows on.
QString toolTipFor(std::string_view text, const QWidget* on) {
  const QScreen* screen = on->screen();
  const int width = screen ? screen->availableGeometry().width() - 32 : 1000;
  return plainToolTip(elidedDisplay(text, QToolTip::font(), width));
}

// The skin's colours through the palette: style sheets would cost several
// milliseconds before the first paint.
void applyColours(QWidget* w, const SkinRow& row) {
  QPalette pal = w->palette();
  if (row.background <= 0xFFFFFF) pal.setColor(QPalette::Base, QColor::fromRgb(row.background));
  if (row.foreground <= 0xFFFFFF) pal.setColor(QPalette::Text, QColor::fromRgb(row.foreground));
  w->setPalette(pal);
}

}  // namespace

HostWindow::HostWindow(Form& form, Router& router, Player& player)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      form_(form),
      router_(router),
      player_(player),
      playerElement_(form[skinRowWithRole("player").name]),
      plate_(form[skinRowWithRole("name plate text").name]),
      view_(player, StripPlacement::Below),
      painter_(QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1.0) {
  // Before any widget exists: making one already asks for its accessible object.
  installSkinAccessibility();
  setWindowTitle(qs(kWindow.caption));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  QWidget::resize(toPixels(form.Width()), toPixels(form.Height()));

  // Native kinds in stacking order; being child widgets they stand above every
  // painted element, as the skin has them.
  std::vector<std::pair<const Element*, QWidget*>> widgets;
  for (Element& e : form.elements()) {
    if (QWidget* w = makeNative(e)) {
      natives_.push_back({&e, w});
      widgets.emplace_back(&e, w);
    }
  }
  focus_ = std::make_unique<SkinFocus>(*this, form, widgets);
  focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    // The web engine makes the surface that takes the banner's focus itself,
    // unnamed: a screen reader would meet a nameless filler.
    if (now && banner_ && banner_->isAncestorOf(now) && now->accessibleName().isEmpty())
      now->setAccessibleName(banner_->accessibleName());
    refreshRing();
  });
  // Whether the ring shows depends on the last input of any of our widgets.
  qApp->installEventFilter(this);
  plateShown_ = plate_.Caption;
  view_.onFullScreen = [this](bool on) { setFullScreen(on); };
  view_.onChanged = [this] { update(playerRect()); };
  // A new frame repaints the picture alone: not the bars beside it, nor the
  // player's strip; nothing while the player fills the screen in a window of its own.
  listening_ = player_.listen({.repaintNeeded = [this] { update(playerRect()); },
                               .frameReady =
                                   [this] {
                                     if (fullScreen_) return;
                                     const QRect r = playerRect();
                                     update(view_.pictureArea(r.size()).translated(r.topLeft()));
                                   }});
  // The desktop's media keys work the player wherever the focus is in the window.
  for (const Qt::Key key : mediaKeys()) {
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, key] {
      if (const auto action = mediaPlayerKey(key)) view_.key(*action);
    });
  }
  form.setBackend(this);
  accessibility_ = std::make_unique<SkinAccessibility>(*this, form, player_);
  focus_->onPainted = [this](const Element& e) {
    refreshRing();
    if (accessibility_) accessibility_->focusMoved(e);
  };
  afterEvent();
  // The task bar has our icon from the moment the window is mapped: the
  // native window is made now, before show(), to carry its smallest size.
  create();
  setNetWmIcon(windowHandle(), {drawIcon(kIconSizes.front())});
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

QRect HostWindow::playerRect() const { return pixelRect(playerElement_); }

// Where the first element above the player that lies over its strip begins
// (the name plate at the default size, the channel panel where it overlaps
// the player): the status ends before it.
int HostWindow::stripCoveredFrom() const {
  const QRect player = playerRect();
  const QRect strip(player.left(), player.bottom() + 1 - kStripHeight, player.width(), kStripHeight);
  int from = player.width();
  for (const Element& e : form_.elements()) {
    if (&e == &playerElement_) break;  // the rest lies below the player
    if (!e.Visible || !e.onScreen) continue;
    const QRect r = pixelRect(e);
    if (r.intersects(strip) && r.left() > player.left()) from = std::min(from, r.left() - player.left());
  }
  return from;
}

void HostWindow::setFullScreen(bool on) {
  if (on == fullScreen_ || ended_) return;
  fullScreen_ = on;
  view_.setFullScreen(on);
  if (on) {
    if (!fullScreenWindow_) {
      fullScreenWindow_ = std::make_unique<FullScreenWindow>(player_, [this](bool want) { setFullScreen(want); });
      fullScreenWindow_->onKey = [this](QKeyCombination k) {
        const auto key = routedKey(k);
        return key && routeKey(playerElement_, *key);
      };
    }
    fullScreenWindow_->cover(*this);
  } else {
    fullScreenWindow_->uncover();
    activateWindow();  // the focus comes back to where it was in the window
  }
  if (accessibility_) accessibility_->say(on ? QStringLiteral("full screen") : QStringLiteral("full screen off"));
  tellPictureHeight();
  update(playerRect());
}

// An adaptive stream plays the variant that fits the lines the picture is
// shown on: the player's rectangle above its strip, or the screen in full
// screen (where the strip lies over the picture).
void HostWindow::tellPictureHeight() {
  const QScreen* shown = screen();
  const int logical = fullScreen_ && shown ? shown->geometry().height() : playerRect().height() - kStripHeight;
  player_.setPictureHeight(static_cast<int>(std::lround(logical * devicePixelRatioF())));
}

QWidget* HostWindow::makeNative(Element& e) {
  const SkinRow& row = kSkin[static_cast<std::size_t>(e.index)];
  const auto forward = [this](QMouseEvent* ev) { pointer(ev); };
  if (e.kind == Kind::ListBox) {
    list_ = new ChannelListView(forward, this);
    listModel_ = new ChannelListModel(e, list_);
    list_->setModel(listModel_);
    list_->setFont(skinFont(row.font.family, row.font.points, row.font.bold));
    applyColours(list_, row);
    connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [&e](const QModelIndex& now) { e.ListIndex = now.isValid() ? now.row() : -1; });
    list_->setAccessibleName(qs(row.role));
    list_->onKey = [this, &e](QKeyEvent* k) {
      const auto key = routedKey(k->keyCombination());
      return key && routeKey(e, *key);
    };
    // Selected as the first press of a double-click selects it, then the double-click itself.
    list_->onActivate = [this, &e](int entry) {
      const QModelIndex index = listModel_->index(entry);
      if (!index.isValid() || !e.Visible || !list_->isVisible()) return;
      list_->scrollTo(index);
      list_->setCurrentIndex(index);
      const QPoint at = list_->viewport()->mapTo(this, list_->visualRect(index).center());
      doubleClickAt(toTwips(at.x()), toTwips(at.y()));
    };
    return list_;
  }
  // The text boxes that are built hidden only hold texts for the update; no
  // handler ever shows them, so they need no widget.
  if (e.kind == Kind::TextBox && !e.Visible) return nullptr;
  if (e.kind == Kind::TextBox) {
    auto* edit = new AddressEdit(forward, this);
    applyColours(edit, row);
    edit->setFont(skinFont("", 8.25f, false));
    connect(edit, &QLineEdit::textEdited, this, [&e](const QString& t) { e.Text = t.toStdString(); });
    connect(edit, &QLineEdit::returnPressed, this, [this, &e] { routeKey(e, Key::Enter); });
    edit->setAccessibleName(qs(row.role));
    return edit;
  }
  if (e.Name == "Scriptlet1") {
    banner_ = new QWidget(this);
    // The skin's colour until the banner's page paints, and where it never
    // does (no server, an error); the web view takes it from the palette.
    QPalette pal = banner_->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(kFieldColour));
    banner_->setPalette(pal);
    banner_->setAutoFillBackground(true);
    // It takes the focus through its web view, once there is one.
    banner_->setFocusPolicy(Qt::NoFocus);
    banner_->setAccessibleName(qs(row.role));
    return banner_;
  }
  return nullptr;
}

void HostWindow::syncNative(const Native& n) {
  const Element& e = *n.element;
  QWidget* w = n.widget;
  const QRect r = pixelRect(e);
  if (w->geometry() != r) w->setGeometry(r);
  if (w->isEnabled() != e.Enabled) w->setEnabled(e.Enabled);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    const QString text = QString::fromStdString(e.Text);
    if (edit->text() != text) edit->setText(text);
  }
  if (w == list_) {
    listModel_->follow();
    // A handler chose the entry (channel up and down): the panel shows it.
    if (list_->currentIndex().row() != e.ListIndex && e.ListIndex < listModel_->rowCount()) {
      const QModelIndex index = listModel_->index(e.ListIndex);
      list_->setCurrentIndex(index);
      if (index.isValid()) list_->scrollTo(index);
    }
    // Set on every pointer move over the panel; built again only when it changed.
    if (const std::string_view prefix = shownBytes(e.ToolTipText);
        tipSize_ != e.ToolTipText.size() || tipPrefix_ != prefix) {
      tipPrefix_ = prefix;
      tipSize_ = e.ToolTipText.size();
      list_->viewport()->setToolTip(toolTipFor(e.ToolTipText, list_));
    }
  }
  const bool shown = e.Visible && !r.isEmpty();
  if (w->isVisible() != shown) w->setVisible(shown);
}

void HostWindow::afterEvent() {
  for (const Native& n : natives_) syncNative(n);
  tellPictureHeight();
  const int coveredFrom = stripCoveredFrom();
  if (coveredFrom != coveredFrom_) {
    coveredFrom_ = coveredFrom;
    view_.setCoveredFrom(coveredFrom);
    update(playerRect());
  }
  // Only what a handler changed is drawn again: a pointer move that swaps one
  // button's look repaints that button, not the window.
  const auto& elements = form_.elements();
  looks_.resize(elements.size());
  QRegion dirty;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const Element& e = elements[i];
    Look now{pixelRect(e), e.Visible, e.Stretch, std::string(shownBytes(e.Caption)), e.Caption.size()};
    if (now == looks_[i]) continue;
    dirty += looks_[i].rect;
    dirty += now.rect;
    looks_[i] = std::move(now);
  }
  if (!dirty.isEmpty()) update(dirty);
  if (focus_) focus_->follow();
  refreshRing();
  if (accessibility_) accessibility_->update();
  // In full screen there is no name plate to see: the new channel's name shows over the picture.
  if (plate_.Caption != plateShown_) {
    plateShown_ = plate_.Caption;
    if (fullScreen_ && fullScreenWindow_) fullScreenWindow_->showName(displayText(plateShown_));
  }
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
  const QRect now = focus_ && keyboardUsed_ ? focus_->ring() : QRect();
  if (now == ringDrawn_) return;
  update(ringDrawn_);
  update(now);
  ringDrawn_ = now;
}

void HostWindow::drawNow() {
  afterEvent();
  // The list view lays out new rows from a timer, which a message's own event
  // loop would run only after the message is drawn.
  if (list_) list_->doItemsLayout();
  repaint();
}

void HostWindow::pointer(QMouseEvent* e) {
  const QPointF at = mapFromGlobal(e->globalPosition());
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
void HostWindow::route(Input input, int button, int shift, float x, float y) {
  if (ended_) return;
  Router& router = router_;
  switch (input) {
    case Input::Press:
      router.press(button, shift, x, y);
      break;
    case Input::DoubleClick:
      router.doubleClick(button, shift, x, y);
      break;
    case Input::Release:
      router.release(button, shift, x, y);
      break;
    case Input::Move:
      router.move(button, shift, x, y);
      break;
  }
  if (!ended_) afterEvent();
  timingPoint("dispatched");
}

void HostWindow::clickAt(float x, float y) {
  if (router_.captured()) return;
  route(Input::Move, 0, 0, x, y);
  route(Input::Press, 1, 0, x, y);
  route(Input::Release, 1, 0, x, y);
}

// As the toolkit delivers a double-click: press, release, double-click, release.
void HostWindow::doubleClickAt(float x, float y) {
  if (router_.captured()) return;
  route(Input::Move, 0, 0, x, y);
  route(Input::Press, 1, 0, x, y);
  route(Input::Release, 1, 0, x, y);
  route(Input::DoubleClick, 1, 0, x, y);
  route(Input::Release, 1, 0, x, y);
}

void HostWindow::componentInput(Element& e, Event ev, const MouseArgs& a) {
  if (&e != &playerElement_) return;
  const QPointF pos(a.X / kTwipsPerPixel, a.Y / kTwipsPerPixel);
  const QSize area = pixelRect(e).size();
  switch (ev) {
    case Event::MouseDown:
      if (a.Button != 1) break;
      focus_->take(e);  // as in any player, a press on it gives it the keys
      view_.press(pos, area);
      break;
    case Event::MouseMove:
      view_.move(pos, area, (a.Button & 1) != 0);
      break;
    case Event::MouseUp:
      if (a.Button == 1) view_.release(pos, area);
      break;
    case Event::DblClick:
      view_.doubleClick(area);
      break;
    default:
      break;
  }
}

void HostWindow::mousePressEvent(QMouseEvent* e) {
  timingPoint("press");
  pointer(e);
}
void HostWindow::mouseReleaseEvent(QMouseEvent* e) {
  timingPoint("release");
  pointer(e);
}
void HostWindow::mouseDoubleClickEvent(QMouseEvent* e) { pointer(e); }
void HostWindow::mouseMoveEvent(QMouseEvent* e) { pointer(e); }

void HostWindow::paintEvent(QPaintEvent* e) {
  timingPoint("paint-begin");
  QPainter p(this);
  painter_.paint(p, form_, e->rect(), [this](QPainter& painter, const Element& el, const QRect& r) {
    if (&el == &playerElement_) view_.paint(painter, r);
  });
  // Where the keyboard focus is; just outside the element, so that a native one shows it too.
  if (!ringDrawn_.isEmpty() && ringDrawn_.intersects(e->rect())) {
    p.setPen(QPen(QColor(0xFF, 0xD2, 0x4A), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(ringDrawn_).adjusted(1, 1, -1, -1));
  }
  if (!painted_) {
    painted_ = true;
    timingPoint("first-paint");
    // The icon's larger sizes are drawn after the skin is on screen.
    QTimer::singleShot(0, this, [this] { setNetWmIcon(windowHandle(), iconImages()); });
    if (onFirstPaint) QTimer::singleShot(0, this, [this] { onFirstPaint(); });
  }
  timingPoint("paint-end");
}

bool HostWindow::event(QEvent* e) {
  // Before the toolkit picks a widget for the focus: the skin's order starts with the player.
  if (e->type() == QEvent::WindowActivate && !focusWidget()) focus_->enter();
  if (e->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(e);
    const Element* el = hitTest(form_, toTwips(help->pos().x()), toTwips(help->pos().y()));
    std::string tip;
    if (el == &playerElement_)
      tip = view_.toolTipAt(QPointF(help->pos() - playerRect().topLeft()), playerRect().size()).toStdString();
    else if (el)
      tip = el->ToolTipText;
    if (!tip.empty())
      QToolTip::showText(help->globalPos(), toolTipFor(tip, this), this);
    else
      QToolTip::hideText();
    return true;
  }
  return QWidget::event(e);
}

bool HostWindow::focusNextPrevChild(bool next) { return focus_->step(next); }

// The player takes its own keys while it holds the focus (Enter, as on the
// other painted elements, presses: it plays or pauses), and hands channel up
// and down to the handlers; Space or Enter presses any other painted element
// with the focus, as a click at its centre.
void HostWindow::keyPressEvent(QKeyEvent* e) {
  const Element* painted = focusedPainted();
  const int key = e->key();
  const bool press = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
  if (painted == &playerElement_) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return player_.togglePause();
    const auto action = focusedPlayerKey(e->keyCombination());
    if (action && view_.key(*action)) return;
    if (const auto routed = routedKey(e->keyCombination()); routed && routeKey(playerElement_, *routed)) return;
  } else if (painted && press) {
    return clickAt(painted->Left + painted->Width / 2, painted->Top + painted->Height / 2);
  }
  QWidget::keyPressEvent(e);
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
