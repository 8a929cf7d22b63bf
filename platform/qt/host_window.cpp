#include "platform/qt/host_window.h"

#include <QGuiApplication>
#include <algorithm>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include "playback/player/player_component.h"
#include "platform/qt/accessible_skin.h"
#include "platform/qt/channel_list_model.h"
#include "platform/qt/native_widgets.h"
#include "platform/qt/timing.h"
#include "platform/qt/twips.h"
#include "skin/artwork/artwork.h"
#include "skin/skin_table.h"

namespace tv {

namespace {

int buttonOf(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}

int buttonsOf(Qt::MouseButtons bs) {
  return (bs & Qt::LeftButton ? 1 : 0) | (bs & Qt::RightButton ? 2 : 0) | (bs & Qt::MiddleButton ? 4 : 0);
}

int shiftOf(Qt::KeyboardModifiers m) {
  return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The skin's colours through the palette: style sheets would cost several
// milliseconds before the first paint.
void applyColours(QWidget* w, const SkinRow& row) {
  QPalette pal = w->palette();
  if (row.background <= 0xFFFFFF) pal.setColor(QPalette::Base, QColor::fromRgb(row.background));
  if (row.foreground <= 0xFFFFFF) pal.setColor(QPalette::Text, QColor::fromRgb(row.foreground));
  w->setPalette(pal);
}

}  // namespace

HostWindow::HostWindow(App& app, PlayerComponent& player)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      app_(app),
      player_(player),
      painter_(QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1.0) {
  Form& form = app_.form();
  setWindowTitle(qs(kWindow.caption));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  QWidget::resize(toPixels(form.Width()), toPixels(form.Height()));

  // Native kinds in stacking order; being child widgets they stand above every
  // painted element, as the skin has them.
  for (Element& e : form.elements())
    if (QWidget* w = makeNative(e)) natives_.push_back({&e, w});
  // The keyboard focus follows the skin's focus order among the native kinds.
  std::vector<Native> focus;
  for (const Native& n : natives_)
    if (kSkin[static_cast<std::size_t>(n.element->index)].focusOrder > 0) focus.push_back(n);
  std::sort(focus.begin(), focus.end(), [](const Native& a, const Native& b) {
    return kSkin[static_cast<std::size_t>(a.element->index)].focusOrder <
           kSkin[static_cast<std::size_t>(b.element->index)].focusOrder;
  });
  for (std::size_t i = 1; i < focus.size(); ++i) setTabOrder(focus[i - 1].widget, focus[i].widget);
  app_.onComponent = [this](Element& e, Event ev, const MouseArgs& a) { componentInput(e, ev, a); };
  connect(&player_, &PlayerComponent::repaintNeeded, this,
          [this] { update(pixelRect(app_.form()["WindowsMediaPlayer1"])); });
  // A new frame repaints the picture alone: not the bars beside it, nor the player's strip.
  connect(&player_, &PlayerComponent::frameReady, this, [this] {
    const QRect r = pixelRect(app_.form()["WindowsMediaPlayer1"]);
    update(player_.pictureArea(r.size()).translated(r.topLeft()));
  });
  form.setBackend(this);
  makeSkinAccessible(this, form);
  afterEvent();
}

HostWindow::~HostWindow() { app_.form().setBackend(nullptr); }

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
    edit->setAccessibleName(qs(row.role));
    return edit;
  }
  if (e.Name == "Scriptlet1") {
    banner_ = new QWidget(this);
    banner_->setAttribute(Qt::WA_NoSystemBackground);
    banner_->setFocusPolicy(Qt::TabFocus);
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
    const QString tip = QString::fromStdString(e.ToolTipText);
    if (list_->viewport()->toolTip() != tip) list_->viewport()->setToolTip(tip);
  }
  const bool shown = e.Visible && !r.isEmpty();
  if (w->isVisible() != shown) w->setVisible(shown);
}

void HostWindow::afterEvent() {
  for (const Native& n : natives_) syncNative(n);
  // Only what a handler changed is drawn again: a pointer move that swaps one
  // button's look repaints that button, not the window.
  const auto& elements = app_.form().elements();
  looks_.resize(elements.size());
  QRegion dirty;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const Element& e = elements[i];
    Look now{pixelRect(e), e.Visible, e.Stretch, e.Caption};
    if (now == looks_[i]) continue;
    dirty += looks_[i].rect;
    dirty += now.rect;
    looks_[i] = std::move(now);
  }
  if (!dirty.isEmpty()) update(dirty);
}

void HostWindow::pointer(QMouseEvent* e) {
  if (ended_) return;
  const QPointF at = mapFromGlobal(e->globalPosition());
  const float x = toTwips(at.x()), y = toTwips(at.y());
  const int shift = shiftOf(e->modifiers());
  Router& router = app_.router();
  switch (e->type()) {
    case QEvent::MouseButtonPress: router.press(buttonOf(e->button()), shift, x, y); break;
    case QEvent::MouseButtonDblClick: router.doubleClick(buttonOf(e->button()), shift, x, y); break;
    case QEvent::MouseButtonRelease: router.release(buttonOf(e->button()), shift, x, y); break;
    case QEvent::MouseMove: router.move(buttonsOf(e->buttons()), shift, x, y); break;
    default: return;
  }
  if (!ended_) afterEvent();
  timingPoint("dispatched");
}

void HostWindow::componentInput(Element& e, Event ev, const MouseArgs& a) {
  if (e.Name != "WindowsMediaPlayer1") return;
  const QPointF pos(a.X / kTwipsPerPixel, a.Y / kTwipsPerPixel);
  const QSize area = pixelRect(e).size();
  switch (ev) {
    case Event::MouseDown: player_.mousePress(pos, area); break;
    case Event::MouseMove: player_.mouseMove(pos, area, a.Button != 0); break;
    case Event::MouseUp: player_.mouseRelease(pos, area); break;
    default: break;
  }
}

void HostWindow::mousePressEvent(QMouseEvent* e) { timingPoint("press"); pointer(e); }
void HostWindow::mouseReleaseEvent(QMouseEvent* e) { timingPoint("release"); pointer(e); }
void HostWindow::mouseDoubleClickEvent(QMouseEvent* e) { pointer(e); }
void HostWindow::mouseMoveEvent(QMouseEvent* e) { pointer(e); }

void HostWindow::paintEvent(QPaintEvent* e) {
  timingPoint("paint-begin");
  QPainter p(this);
  painter_.paint(p, app_.form(), e->rect(), [this](QPainter& painter, const Element& el, const QRect& r) {
    if (el.Name == "WindowsMediaPlayer1") player_.paint(painter, r);
  });
  if (!painted_) {
    painted_ = true;
    timingPoint("first-paint");
    // The icon's larger sizes are drawn after the skin is on screen.
    QTimer::singleShot(0, this, [this] { setWindowIcon(windowIcon()); });
    if (onFirstPaint) QTimer::singleShot(0, this, [this] { onFirstPaint(); });
  }
  timingPoint("paint-end");
}

bool HostWindow::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(e);
    const Element* el = hitTest(app_.form(), toTwips(help->pos().x()), toTwips(help->pos().y()));
    if (el && !el->ToolTipText.empty())
      QToolTip::showText(help->globalPos(), QString::fromStdString(el->ToolTipText), this);
    else
      QToolTip::hideText();
    return true;
  }
  return QWidget::event(e);
}

void HostWindow::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  app_.form().windowResized(toTwips(width()), toTwips(height()));
  afterEvent();
  timingPoint("resized");
}

void HostWindow::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  app_.form().windowMoved(toTwips(x()), toTwips(y()));
}

// The window system sends no Resize when it minimises or restores the window,
// so the layout runs here on both.
void HostWindow::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() != QEvent::WindowStateChange) return;
  const bool minimised = isMinimized();
  if (minimised == minimised_) return;
  minimised_ = minimised;
  app_.form().windowStateChanged(minimised ? 1 : 0);
  app_.resized();
  afterEvent();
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
  if (state == 1) showMinimized();
  else showNormal();
}

std::uintptr_t HostWindow::handle() const {
  return windowHandle() ? static_cast<std::uintptr_t>(windowHandle()->winId()) : 0;
}

}  // namespace tv
