// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The application's accessible object. Qt lists every top-level window; a
// window that was never put on screen (the web engine renders the banner
// through such an "Offscreen" window) is no window to a person and is left out.
#pragma once

#include <QAccessibleObject>

namespace tv {

class AccessibleApplication : public QAccessibleApplication {
 public:
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
};

}  // namespace tv
