// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "platform/qt/accessible_application.h"

#include <QGuiApplication>
#include <QWindow>

namespace tv {

namespace {

// What the base class lists, less the windows that have no native window.
QObjectList shownWindows() {
  QObjectList list;
  for (QWindow* w : QGuiApplication::topLevelWindows()) {
    if (w->type() == Qt::Popup || w->type() == Qt::Desktop || !w->handle()) continue;
    if (QAccessibleInterface* root = w->accessibleRoot())
      if (root->object()) list.append(root->object());
  }
  return list;
}

}  // namespace

int AccessibleApplication::childCount() const { return static_cast<int>(shownWindows().size()); }

QAccessibleInterface* AccessibleApplication::child(int index) const {
  const QObjectList list = shownWindows();
  if (index < 0 || index >= list.size()) return nullptr;
  return QAccessible::queryAccessibleInterface(list.at(index));
}

int AccessibleApplication::indexOfChild(const QAccessibleInterface* child) const {
  return child ? static_cast<int>(shownWindows().indexOf(child->object())) : -1;
}

}  // namespace tv
