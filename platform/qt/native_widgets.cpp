// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "platform/qt/native_widgets.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace tv {

// Each override lets the widget do its own work first (a double-click selects
// before the handler reads the selection), then forwards, then accepts, so the
// event does not also bubble up to the window and arrive twice. The base class
// may call another of these handlers itself (a list's double-click on its empty
// area runs its press handler): such a nested call is the same event and is not
// forwarded again.
#define TV_FORWARD(Class, Base, method) \
  void Class::method(QMouseEvent* e) {  \
    if (inBase_) {                      \
      Base::method(e);                  \
      return;                           \
    }                                   \
    inBase_ = true;                     \
    Base::method(e);                    \
    inBase_ = false;                    \
    forward_(e);                        \
    e->accept();                        \
  }

TV_FORWARD(ChannelListView, QAbstractItemView, mousePressEvent)
TV_FORWARD(ChannelListView, QAbstractItemView, mouseReleaseEvent)
TV_FORWARD(ChannelListView, QAbstractItemView, mouseDoubleClickEvent)
TV_FORWARD(ChannelListView, QAbstractItemView, mouseMoveEvent)

AddressEdit::AddressEdit(PointerForward forward, QWidget* parent) : QLineEdit(parent), forward_(std::move(forward)) {
  setMouseTracking(true);
}

TV_FORWARD(AddressEdit, QLineEdit, mousePressEvent)
TV_FORWARD(AddressEdit, QLineEdit, mouseReleaseEvent)
TV_FORWARD(AddressEdit, QLineEdit, mouseDoubleClickEvent)
TV_FORWARD(AddressEdit, QLineEdit, mouseMoveEvent)

#undef TV_FORWARD

}  // namespace tv
