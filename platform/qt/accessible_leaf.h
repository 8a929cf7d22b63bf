// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// What every accessible object without children of its own answers the same.
#pragma once

#include <QAccessibleInterface>

namespace tv {

class AccessibleLeaf : public QAccessibleInterface {
 public:
  QObject* object() const override { return nullptr; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  // Names come from the skin and the list; assistive tools do not rename.
  void setText(QAccessible::Text, const QString&) override {}
};

}  // namespace tv
