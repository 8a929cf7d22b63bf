// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "platform/qt/player_accessible.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <cmath>
#include <utility>

#include "platform/qt/player_view.h"

namespace tv {

using Part = PlayerAccessible::Part;

// One part of the strip, or the group that holds them. Made and deleted by
// its PlayerAccessible, so it never outlives the player it reads.
class PlayerPart : public QAccessibleInterface, public QAccessibleActionInterface, public QAccessibleValueInterface {
 public:
  // owner_ is only kept here. The owner's constructor is still filling parts_ at this point, so
  // nothing may be read through it yet.
  PlayerPart(PlayerAccessible& owner, Part part) : owner_(owner), part_(part) {}

  bool isValid() const override { return true; }
  QObject* object() const override { return nullptr; }
  // A part has no window of its own, so it reports that of the interface above the group, or null
  // when that object has none.
  QWindow* window() const override {
    QAccessibleInterface* p = QAccessible::queryAccessibleInterface(owner_.window_);
    return p ? p->window() : nullptr;
  }
  // The tree has two levels: the eight parts hang from the group, and the group from the window
  // object's interface.
  QAccessibleInterface* parent() const override {
    if (part_ == Part::Group) return QAccessible::queryAccessibleInterface(owner_.window_);
    return owner_.parts_[0];
  }
  int childCount() const override { return part_ == Part::Group ? PlayerAccessible::kParts : 0; }
  // Child indexes leave out the group, which holds slot 0 of parts_. Child 0 is therefore slot 1
  // (PlayPause) and child 7 is slot 8 (Notice). An index outside 0..7 gives null.
  QAccessibleInterface* child(int index) const override {
    if (part_ != Part::Group || index < 0 || index >= PlayerAccessible::kParts) return nullptr;
    return owner_.parts_[static_cast<std::size_t>(index) + 1];
  }
  int indexOfChild(const QAccessibleInterface* c) const override {
    for (int i = 0; part_ == Part::Group && i < PlayerAccessible::kParts; ++i)
      if (owner_.parts_[static_cast<std::size_t>(i) + 1] == c) return i;
    return -1;
  }
  // The first visible part that contains the point wins. Status and Notice share one rectangle and
  // Status comes earlier, so a point there gives Status.
  QAccessibleInterface* childAt(int x, int y) const override {
    for (int i = 0; part_ == Part::Group && i < PlayerAccessible::kParts; ++i) {
      PlayerPart* p = owner_.parts_[static_cast<std::size_t>(i) + 1];
      if (!p->state().invisible && p->rect().contains(x, y)) return p;
    }
    return nullptr;
  }
  QAccessibleInterface* focusChild() const override { return nullptr; }

  // Only the two sliders have a Value. Every part has a Name, and all other kinds of text are
  // empty.
  QString text(QAccessible::Text t) const override {
    const Player& player = owner_.player_;
    if (t == QAccessible::Value) {
      if (part_ == Part::Volume) return QStringLiteral("%1%").arg(player.volume());
      if (part_ == Part::Position) return QStringLiteral("%1 s").arg(currentValue().toInt());
      return {};
    }
    if (t != QAccessible::Name) return {};
    switch (part_) {
      case Part::Group:
        return QStringLiteral("player");
      case Part::PlayPause:
        // The name says what a press would do now. look() compares this text to notice a change
        // between playing and paused.
        return player.showsPause() ? QStringLiteral("pause") : QStringLiteral("play");
      case Part::Stop:
        return QStringLiteral("stop");
      case Part::Mute:
        return QStringLiteral("mute");
      case Part::Volume:
        return QStringLiteral("volume");
      case Part::Position:
        return QStringLiteral("position");
      case Part::Status:
        return QString::fromStdString(player.statusText());
      case Part::FullScreen:
        return QStringLiteral("full screen");
      case Part::Notice:
        return owner_.notice_;
    }
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override { return owner_.rectOf(part_); }
  QAccessible::Role role() const override {
    switch (part_) {
      case Part::Group:
        return QAccessible::Grouping;
      case Part::Volume:
      case Part::Position:
        return QAccessible::Slider;
      case Part::Status:
        return QAccessible::StaticText;
      case Part::Notice:
        return QAccessible::Notification;
      case Part::Mute:
        return QAccessible::CheckBox;  // as Qt presents a checkable button
      default:
        return QAccessible::Button;
    }
  }
  QAccessible::State state() const override {
    // A part that the layout gives no room has an empty rectangle and counts as invisible, which
    // also takes it out of childAt().
    QAccessible::State s;
    // The notice lies over the status; it shows while it has something to say.
    s.invisible = rect().isEmpty() || (part_ == Part::Notice && owner_.notice_.isEmpty());
    // The keyboard focus belongs to the player as a whole, so the group alone reports it, and
    // focusChild() names no part.
    if (part_ == Part::Group) {
      s.focusable = true;
      s.focused = owner_.focused_();
    }
    if (part_ == Part::Mute) {
      s.checkable = true;
      s.checked = owner_.player_.muted();
    }
    return s;
  }
  // The casts matter: each base class lies at its own address within the object, and a void
  // pointer loses its type. Returning plain "this" would hand Qt the wrong base.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ActionInterface && isButton()) return static_cast<QAccessibleActionInterface*>(this);
    if (type == QAccessible::ValueInterface && isSlider()) return static_cast<QAccessibleValueInterface*>(this);
    return nullptr;
  }

  // QAccessibleActionInterface
  QStringList actionNames() const override { return {pressAction()}; }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }
  void doAction(const QString& name) override {
    if (name != pressAction()) return;
    Player& player = owner_.player_;
    if (part_ == Part::PlayPause) player.togglePause();
    if (part_ == Part::Stop) player.stop();
    if (part_ == Part::Mute) player.setMuted(!player.muted());
    // Full screen goes through the view, with the same action that the F and F11 keys map to. The
    // other presses are commands to the player.
    if (part_ == Part::FullScreen) owner_.view_.key(PlayerKey::ToggleFullScreen);
  }

  // QAccessibleValueInterface: the volume in percent, the position in seconds.
  QVariant currentValue() const override {
    const Player& player = owner_.player_;
    if (part_ == Part::Volume) return player.volume();
    // position() is a fraction of the length. With a length of 200000 ms and a position of 0.25
    // this gives 50 seconds. The fraction of a second is dropped, as it is in maximumValue(), so
    // the end of the bar equals the maximum.
    return static_cast<int>(std::floor(player.position() * double(player.lengthMs()) / 1000.0));
  }
  void setCurrentValue(const QVariant& value) override {
    Player& player = owner_.player_;
    if (part_ == Part::Volume) player.setVolume(value.toInt());
    // The reverse of currentValue(): 50 seconds of 200000 ms becomes 0.25. Without a known length
    // there is nothing to divide by, and the request is dropped.
    if (part_ == Part::Position && player.lengthMs() > 0)
      player.seek(value.toDouble() * 1000.0 / double(player.lengthMs()));
  }
  QVariant maximumValue() const override {
    if (part_ == Part::Volume) return 100;
    return static_cast<int>(owner_.player_.lengthMs() / 1000);
  }
  QVariant minimumValue() const override { return 0; }
  // Five percent for the volume, five seconds for the position.
  QVariant minimumStepSize() const override { return 5; }

 private:
  bool isButton() const {
    return part_ == Part::PlayPause || part_ == Part::Stop || part_ == Part::Mute || part_ == Part::FullScreen;
  }
  bool isSlider() const { return part_ == Part::Volume || part_ == Part::Position; }

  PlayerAccessible& owner_;
  Part part_;
};

PlayerAccessible::PlayerAccessible(Player& player, PlayerView& view, QObject* window, std::function<QRect()> area,
                                   std::function<bool()> focused)
    : player_(player), view_(view), window_(window), area_(std::move(area)), focused_(std::move(focused)) {
  // A part's slot is its enum value, which every parts_ lookup relies on. Group must stay first,
  // and kParts must count the values after it. Registering gives each interface the id by which
  // the destructor finds it, since no QObject stands behind it.
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    parts_[i] = new PlayerPart(*this, static_cast<Part>(i));
    QAccessible::registerAccessibleInterface(parts_[i]);
  }
  listening_ = player_.listen({.repaintNeeded = [this] { announce(); }, .statusChanged = [this] { statusChanged(); }});
  noticeLater_.setSingleShot(true);
  noticeLater_.setInterval(kNoticeGatherMs);
  connect(&noticeLater_, &QTimer::timeout, this, &PlayerAccessible::showNotice);
  // The state at the start is the baseline, so only later changes are announced. look() asks the
  // parts themselves and so needs them made first.
  shown_ = look();
  statusTold_ = QString::fromStdString(player_.statusText());
}

PlayerAccessible::~PlayerAccessible() {
  // Deleting through the id also removes the cache's entry. A plain delete would leave the cache
  // with a dangling pointer.
  for (PlayerPart* p : parts_) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(p));
}

QAccessibleInterface* PlayerAccessible::group() const { return parts_[0]; }

void PlayerAccessible::say(const QString& message) {
  if (message.isEmpty() || !QAccessible::isActive()) return;
  pending_ = message;
  // A running timer is not started again, so a steady stream of messages can't put the notice off.
  // With messages at 0, 100 and 200 ms, the last is shown at 250 ms.
  if (!noticeLater_.isActive()) noticeLater_.start();
}

// Shown anew each time: a screen reader speaks a notification as it appears.
void PlayerAccessible::showNotice() {
  if (!QAccessible::isActive()) return;
  // The new words are in place before any event goes out, because a listener may read the name
  // while it handles one. say() turns empty messages away, so once something was shown the notice
  // stays visible to state().
  notice_ = std::exchange(pending_, QString());
  PlayerPart* notice = parts_[static_cast<std::size_t>(Part::Notice)];
  // Hiding first makes the notice appear again even when it was already showing. The name changes
  // in between, so that it appears with the new words.
  QAccessibleEvent hide(notice, QAccessible::ObjectHide);
  QAccessible::updateAccessibility(&hide);
  QAccessibleEvent name(notice, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&name);
  QAccessibleEvent show(notice, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&show);
}

// Each new state is said once (the same words twice are one state); the
// buffering percent is read from the status, not told.
void PlayerAccessible::statusChanged() {
  if (!QAccessible::isActive()) return;
  // Sent before the checks below, so a client that follows the label learns of each change, also
  // of those that are not spoken.
  QAccessibleEvent e(parts_[static_cast<std::size_t>(Part::Status)], QAccessible::NameChanged);
  QAccessible::updateAccessibility(&e);
  const QString status = QString::fromStdString(player_.statusText());
  if (status == statusTold_) return;
  // A buffering not told leaves what was told standing: the state it returns to is not new.
  if (status.startsWith(QStringLiteral("Buffering"))) {
    // Suppose A is told, then a buffering at 0 s, then A again at 1 s. A buffering at 3 s is
    // silent and statusTold_ stays A, so the return to A at 4 s is silent too. The clock starts
    // only at a buffering that is told; before the first it is invalid, and that one is told at
    // once.
    if (bufferingTold_.isValid() && bufferingTold_.elapsed() < kBufferingQuietMs) return;
    bufferingTold_.start();
  }
  statusTold_ = status;
  say(status);
}

void PlayerAccessible::announceFocus() {
  QAccessibleEvent e(parts_[0], QAccessible::Focus);
  QAccessible::updateAccessibility(&e);
}

QRect PlayerAccessible::rectOf(Part part) const {
  const QRect area = area_();
  if (part == Part::Group) return area;
  // The layout knows only the size, so its rectangles count from the player's own corner and are
  // moved to the screen at the end. With the area at (100, 50), a button at (30, 10) lands at
  // (130, 60). Moving an empty rectangle leaves it empty, which state() depends on.
  const StripLayout l = view_.layout(area.size());
  QRect r;
  switch (part) {
    case Part::PlayPause:
      r = l.playPause;
      break;
    case Part::Stop:
      r = l.stop;
      break;
    case Part::Mute:
      r = l.mute;
      break;
    case Part::Volume:
      r = l.volume;
      break;
    case Part::Position:
      r = l.position;
      break;
    case Part::Status:
    case Part::Notice:
      r = l.status;
      break;
    case Part::FullScreen:
      r = l.fullScreen;
      break;
    case Part::Group:
      break;
  }
  return r.translated(area.topLeft());
}

// Takes the name and the second from the parts, so what is compared is exactly what a screen
// reader would read.
PlayerAccessible::Shown PlayerAccessible::look() const {
  Shown now;
  now.playPause = parts_[static_cast<std::size_t>(Part::PlayPause)]->text(QAccessible::Name);
  now.muted = player_.muted();
  now.position = player_.hasPositionBar();
  now.volume = player_.volume();
  now.second = parts_[static_cast<std::size_t>(Part::Position)]->currentValue().toInt();
  return now;
}

// Runs on every change of the strip; says only what a listener has not heard yet.
void PlayerAccessible::announce() {
  if (!QAccessible::isActive()) return;
  const Shown now = look();
  // The new state is stored before anything is sent, so a nested call during an event finds
  // nothing left to announce.
  const Shown was = std::exchange(shown_, now);
  const auto part = [this](Part p) { return parts_[static_cast<std::size_t>(p)]; };
  const auto send = [](QAccessibleEvent&& e) { QAccessible::updateAccessibility(&e); };
  if (now.playPause != was.playPause) send(QAccessibleEvent(part(Part::PlayPause), QAccessible::NameChanged));
  if (now.muted != was.muted) {
    QAccessible::State changed;
    // The event carries which flags changed, not their new values, so this is true for unmuting as
    // well. The listener reads the new value from state().
    changed.checked = true;
    send(QAccessibleStateChangeEvent(part(Part::Mute), changed));
  }
  if (now.volume != was.volume) send(QAccessibleValueChangeEvent(part(Part::Volume), now.volume));
  // One change gives one message, and mute goes first. If the sound comes on and the volume moves
  // in the same step, only "sound on" is spoken; the volume's value event has gone out above.
  if (now.muted != was.muted)
    say(now.muted ? QStringLiteral("muted") : QStringLiteral("sound on"));
  else if (now.volume != was.volume)
    say(QStringLiteral("volume %1%").arg(now.volume));
  // When the bar comes or goes, that event stands for its value too. While it stays, an event goes
  // out once the whole second differs: from 12.2 to 12.9 s nothing, at 13.0 s one.
  if (now.position != was.position)
    send(QAccessibleEvent(part(Part::Position), now.position ? QAccessible::ObjectShow : QAccessible::ObjectHide));
  else if (now.position && now.second != was.second)
    send(QAccessibleValueChangeEvent(part(Part::Position), now.second));
}

}  // namespace tv
