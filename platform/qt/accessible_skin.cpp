// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "platform/qt/accessible_skin.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QApplication>

#include "model/router.h"
#include "platform/qt/accessible_application.h"
#include "platform/qt/accessible_channel_list.h"
#include "platform/qt/accessible_leaf.h"
#include "platform/qt/host_window.h"
#include "platform/qt/native_widgets.h"
#include "platform/qt/player_accessible.h"
#include "platform/qt/twips.h"
#include "platform/qt/utf8_text.h"
#include "skin/controls.h"
#include "skin/skin_table.h"
#include "support/display_text/display_text.h"

namespace tv {

namespace {

// The point where a control is pressed, in window twips.
struct Centre {
  float x, y;
};
Centre centreOf(const Element& e) { return {e.Left + e.Width / 2, e.Top + e.Height / 2}; }

}  // namespace

// One control of the skin. Made and deleted by its SkinAccessibility.
class AccessibleControl : public AccessibleLeaf, public QAccessibleActionInterface {
 public:
  // The elements are looked up once and kept by address, so the form must outlive the control and
  // keep them in place. An empty name for the second or the state element gives null, which
  // draws() and inState() allow for.
  AccessibleControl(SkinAccessibility& owner, const ControlRow& row)
      : owner_(owner),
        row_(row),
        first_(owner.form_[row.elements[0]]),
        second_(row.elements[1].empty() ? nullptr : &owner.form_[row.elements[1]]),
        state_(row.stateElement.empty() ? nullptr : &owner.form_[row.stateElement]) {}

  const Element& first() const { return first_; }
  bool draws(const Element& e) const { return &e == &first_ || &e == second_; }
  // Whether the pointer at its centre meets it now: hidden or covered, it is not there to press.
  bool reachable() const {
    const Centre c = centreOf(first_);
    // The hit test answers with the element that would take the pointer there. If that is neither
    // of the control's two, something covers it; if it is null, nothing there takes the pointer.
    const Element* hit = hitTest(owner_.form_, c.x, c.y);
    return hit && draws(*hit);
  }
  // The row says which way round the state element reads: with stateWhenVisible false, the state
  // is on while the element is hidden. Without a state element it is off.
  bool inState() const { return state_ && state_->Visible == row_.stateWhenVisible; }

  bool isValid() const override { return true; }
  QWindow* window() const override { return owner_.window_.windowHandle(); }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(&owner_.window_); }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Description) return qs(row_.description);
    if (t != QAccessible::Name) return {};
    // A caption from a server is said as the screen shows it: a bounded prefix.
    if (row_.role == ControlRole::Label) return displayText(first_.Caption);
    return qs(row_.name);
  }
  QRect rect() const override {
    const QRect r = pixelRect(first_);
    return QRect(owner_.window_.mapToGlobal(r.topLeft()), r.size());
  }
  // A toggle is a check box, as Qt presents a checkable button.
  QAccessible::Role role() const override {
    switch (row_.role) {
      case ControlRole::Label:
        return QAccessible::StaticText;
      case ControlRole::Toggle:
        return QAccessible::CheckBox;
      case ControlRole::Button:
        break;
    }
    return QAccessible::Button;
  }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.invisible = !reachable();
    // Focus goes by the first element alone: its row in the skin table must give a focus order
    // above 0, and the window must name that very element as focused.
    s.focusable = skinRow(first_.Name).focusOrder > 0;
    s.focused = s.focusable && owner_.window_.focusedPainted() == &first_;
    if (row_.role == ControlRole::Toggle) {
      s.checkable = true;
      s.checked = inState();
    }
    s.disabled = row_.role == ControlRole::Button && inState();
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    // The action interface is the second base, so its address differs from `this`; without the
    // cast the void pointer would lead Qt to the wrong base. A label gets null and so offers no
    // press.
    if (type == QAccessible::ActionInterface && row_.role != ControlRole::Label)
      return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }

  QStringList actionNames() const override { return {pressAction()}; }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }
  // Runs from the event loop, as a real click would: the handler may pump
  // events or show a message, and the caller must not wait for it.
  void doAction(const QString& name) override {
    if (name != pressAction() || !reachable()) return;
    const Centre c = centreOf(first_);
    HostWindow* w = &owner_.window_;  // the call is dropped if the window goes first
    // The lambda copies the window pointer and the centre and leaves `this` out, so it does not
    // need the control to be alive when it runs.
    QMetaObject::invokeMethod(
        w, [w, c] { w->clickAt(c.x, c.y); }, Qt::QueuedConnection);
  }

  // What assistive technology last heard of it.
  struct Heard {
    bool shown = false, checked = false, disabled = false;
    QString name;
  } heard;
  Heard now() const {
    const QAccessible::State s = state();
    return {reachable(), s.checked != 0, s.disabled != 0, text(QAccessible::Name)};
  }

 private:
  SkinAccessibility& owner_;
  const ControlRow& row_;
  const Element& first_;
  const Element* second_;
  const Element* state_;
};

namespace {

// The window's own object: its native widgets as Qt has them, then the skin's
// controls and the player. It holds nothing: the window's SkinAccessibility
// does, and once that is gone only the natives remain.
class AccessibleSkin : public QAccessibleWidget {
 public:
  explicit AccessibleSkin(HostWindow* window) : QAccessibleWidget(window, QAccessible::Window) {}

  int childCount() const override { return natives() + (skin() ? skin()->count() : 0); }
  QAccessibleInterface* child(int index) const override {
    // Native widgets take the first indices and the skin's children follow: with 3 natives, index
    // 3 is the skin's child 0.
    const int n = natives();
    if (index < n) return QAccessibleWidget::child(index);
    return skin() ? skin()->child(index - n) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* c) const override {
    // The skin is asked first; its -1 leaves the answer to Qt's own widget lookup.
    if (SkinAccessibility* s = skin()) {
      const int i = s->indexOf(c);
      if (i >= 0) return natives() + i;
    }
    return QAccessibleWidget::indexOfChild(c);
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    HostWindow* w = host();
    if (!w || !skin()) return QAccessibleWidget::childAt(x, y);
    // Qt asks in screen pixels, while the form is measured in twips from the window's corner,
    // hence two conversions. An element that belongs to no control falls through to the native
    // widgets.
    const QPoint local = w->mapFromGlobal(QPoint(x, y));
    if (const Element* e = hitTest(w->form(), toTwips(local.x()), toTwips(local.y())))
      if (QAccessibleInterface* c = skin()->of(*e)) return c;
    return QAccessibleWidget::childAt(x, y);
  }
  QAccessibleInterface* focusChild() const override {
    HostWindow* w = host();
    if (w && skin() && w->focusedPainted()) return skin()->of(*w->focusedPainted());
    return QAccessibleWidget::focusChild();
  }

 private:
  // Names the base explicitly: a plain childCount() would call the override above, which calls
  // natives() again without end.
  int natives() const { return QAccessibleWidget::childCount(); }
  // Null once the window is being destroyed.
  HostWindow* host() const { return qobject_cast<HostWindow*>(object()); }
  SkinAccessibility* skin() const {
    HostWindow* w = host();
    return w ? w->accessibility() : nullptr;
  }
};

QAccessibleInterface* factory(const QString&, QObject* object) {
  if (auto* window = qobject_cast<HostWindow*>(object)) return new AccessibleSkin(window);
  if (auto* list = qobject_cast<ChannelListView*>(object)) return new AccessibleChannelList(list);
  if (object && object == qApp) return new AccessibleApplication;
  return nullptr;
}

}  // namespace

SkinAccessibility::SkinAccessibility(HostWindow& window, Form& form, Player& player)
    : window_(window), form_(form), playerElement_(&form[skinRowWithRole("player").name]) {
  for (const ControlRow& row : kControls) {
    auto* c = new AccessibleControl(*this, row);
    // Registering puts the object in Qt's cache under an id, which the destructor needs in order
    // to delete it. The order of the rows becomes the order of the children.
    QAccessible::registerAccessibleInterface(c);
    controls_.push_back(c);
  }
  // Both lambdas work out their answer when called, so the rectangle follows the window as it
  // moves.
  player_ = std::make_unique<PlayerAccessible>(
      player, window.playerView(), &window,
      [this] {
        const QRect r = pixelRect(*playerElement_);
        return QRect(window_.mapToGlobal(r.topLeft()), r.size());
      },
      [this] { return window_.focusedPainted() == playerElement_; });
  for (AccessibleControl* c : controls_) c->heard = c->now();
}

SkinAccessibility::~SkinAccessibility() {
  // Goes through Qt, which drops the id and deletes the object; a plain delete would leave the
  // cache pointing at freed memory.
  for (AccessibleControl* c : controls_) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(c));
}

int SkinAccessibility::count() const { return static_cast<int>(controls_.size()) + 1; }

QAccessibleInterface* SkinAccessibility::child(int index) const {
  // An index equal to the number of controls is valid and means the player: with 12 controls, 0 to
  // 11 are controls, 12 is the player and 13 gives null.
  if (index < 0 || index > static_cast<int>(controls_.size())) return nullptr;
  if (index == static_cast<int>(controls_.size())) return player_->group();
  return controls_[static_cast<std::size_t>(index)];
}

int SkinAccessibility::indexOf(const QAccessibleInterface* c) const {
  for (std::size_t i = 0; i < controls_.size(); ++i)
    if (controls_[i] == c) return static_cast<int>(i);
  return c == player_->group() ? static_cast<int>(controls_.size()) : -1;
}

QAccessibleInterface* SkinAccessibility::of(const Element& e) const {
  if (&e == playerElement_) return player_->group();
  for (AccessibleControl* c : controls_)
    if (c->draws(e)) return c;
  return nullptr;
}

// Costs nothing while no assistive technology listens.
void SkinAccessibility::update() {
  // Leaving early keeps the old record too, so the first call after a tool starts listening
  // reports the difference from what was last recorded.
  if (!QAccessible::isActive()) return;
  for (AccessibleControl* c : controls_) {
    const AccessibleControl::Heard now = c->now();
    // The new record is stored before any event goes out, so an update() entered again from a
    // listener would not report the same change twice.
    const AccessibleControl::Heard was = std::exchange(c->heard, now);
    if (now.shown != was.shown) {
      QAccessibleEvent e(c, now.shown ? QAccessible::ObjectShow : QAccessible::ObjectHide);
      QAccessible::updateAccessibility(&e);
    }
    if (now.name != was.name) {
      QAccessibleEvent e(c, QAccessible::NameChanged);
      QAccessible::updateAccessibility(&e);
    }
    if (now.checked != was.checked || now.disabled != was.disabled) {
      QAccessible::State changed;
      // These flags mark what changed and not the new value: a toggle going from checked to
      // unchecked sets changed.checked to true, and the listener reads the value from state().
      changed.checked = now.checked != was.checked;
      changed.disabled = now.disabled != was.disabled;
      QAccessibleStateChangeEvent e(c, changed);
      QAccessible::updateAccessibility(&e);
    }
  }
}

void SkinAccessibility::say(const QString& message) { player_->say(message); }

void SkinAccessibility::focusMoved(const Element& e) {
  if (&e == playerElement_) return player_->announceFocus();
  if (QAccessibleInterface* c = of(e)) {
    QAccessibleEvent ev(c, QAccessible::Focus);
    QAccessible::updateAccessibility(&ev);
  }
}

void installSkinAccessibility() {
  // A static local is set up on the first call alone; the comma runs installFactory() and yields
  // true, so later calls install nothing.
  static const bool installed = (QAccessible::installFactory(factory), true);
  (void)installed;
}

}  // namespace tv
