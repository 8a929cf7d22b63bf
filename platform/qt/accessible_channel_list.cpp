// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "platform/qt/accessible_channel_list.h"

#include <QAccessibleActionInterface>

#include "platform/qt/accessible_leaf.h"
#include "platform/qt/native_widgets.h"

namespace tv {

namespace {
// Presents the rows of a ChannelListView to assistive technology as list items. A ChannelItem
// stores just its list and a row number and reads text, place and state from the view at each
// call, so it shows whatever the model now has in that row. The list makes items on demand in
// child(), which childAt() and focusChild() also go through, and keeps them in items_ until it is
// destroyed.
const QString kActivate = QStringLiteral("activate");
}

// One channel of the panel. Made and deleted by its AccessibleChannelList.
class ChannelItem : public AccessibleLeaf, public QAccessibleActionInterface {
 public:
  ChannelItem(AccessibleChannelList& list, int row) : list_(list), row_(row) {}

  int row() const { return row_; }
  const AccessibleChannelList* list() const { return &list_; }
  // Items are kept when the model shrinks: with 5 rows left, the item of row 7 turns invalid, and
  // becomes valid again once the model has 8.
  bool isValid() const override { return list_.view() && row_ < list_.view()->model()->rowCount(); }
  QWindow* window() const override { return list_.window(); }
  QAccessibleInterface* parent() const override { return &list_; }

  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name || !isValid()) return {};
    return index().data().toString();
  }
  QRect rect() const override {
    ChannelListView* v = list_.view();
    if (!isValid()) return {};
    const QRect r = v->visualRect(index());
    return QRect(v->viewport()->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override {
    QAccessible::State s;
    ChannelListView* v = list_.view();
    if (!isValid()) {
      s.invalid = true;
      return s;
    }
    s.selectable = true;
    s.focusable = true;
    const bool current = v->currentIndex().row() == row_;
    s.selected = current;
    s.focused = current && v->hasFocus();
    s.invisible = !v->isVisible();
    // visualRect() is in viewport coordinates, so a row scrolled partly into view still counts as
    // on screen.
    s.offscreen = !v->viewport()->rect().intersects(v->visualRect(index()));
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    // The cast picks the second base, whose address differs from the object's own; a bare `this`
    // would reach the caller as the wrong pointer.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }

  QStringList actionNames() const override { return {kActivate}; }
  QString localizedActionDescription(const QString& name) const override {
    return name == kActivate ? QStringLiteral("plays the channel") : QString();
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }
  // From the event loop, as the double-click would come.
  void doAction(const QString& name) override {
    ChannelListView* v = list_.view();
    if (name != kActivate || !isValid()) return;
    // The row is copied, so the queued call needs nothing from this item; with the view as
    // context, Qt drops the call if the view is destroyed first.
    QMetaObject::invokeMethod(
        v, [v, row = row_] { v->activate(row); }, Qt::QueuedConnection);
  }

 private:
  QModelIndex index() const { return list_.view()->model()->index(row_, 0); }

  AccessibleChannelList& list_;
  int row_;
};

AccessibleChannelList::AccessibleChannelList(ChannelListView* view) : QAccessibleWidget(view, QAccessible::List) {}

AccessibleChannelList::~AccessibleChannelList() {
  // The items were registered with Qt in child(), so they are deleted by id through its registry,
  // which then forgets them too.
  for (auto& [row, item] : items_) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(item));
}

ChannelListView* AccessibleChannelList::view() const { return static_cast<ChannelListView*>(widget()); }

int AccessibleChannelList::childCount() const {
  ChannelListView* v = view();
  return v && v->model() ? v->model()->rowCount() : 0;
}

QAccessibleInterface* AccessibleChannelList::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  // A reference into the map: a row asked for the first time gets a null slot, filled below.
  ChannelItem*& item = items_[index];
  if (!item) {
    item = new ChannelItem(*const_cast<AccessibleChannelList*>(this), index);
    QAccessible::registerAccessibleInterface(item);
  }
  return item;
}

int AccessibleChannelList::indexOfChild(const QAccessibleInterface* c) const {
  const auto* item = dynamic_cast<const ChannelItem*>(c);
  // Another list's item may have the same row number, so the owner is compared too.
  return item && item->list() == this ? item->row() : -1;
}

QAccessibleInterface* AccessibleChannelList::childAt(int x, int y) const {
  ChannelListView* v = view();
  if (!v) return nullptr;
  const QModelIndex at = v->indexAt(v->viewport()->mapFromGlobal(QPoint(x, y)));
  return at.isValid() ? child(at.row()) : nullptr;
}

QAccessibleInterface* AccessibleChannelList::focusChild() const {
  ChannelListView* v = view();
  if (!v || !v->hasFocus() || !v->currentIndex().isValid()) return nullptr;
  return child(v->currentIndex().row());
}

}  // namespace tv
