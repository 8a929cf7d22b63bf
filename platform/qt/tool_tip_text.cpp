// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "platform/qt/tool_tip_text.h"

#include <QScreen>
#include <QToolTip>
#include <QWidget>

#include "support/display_text/display_text.h"

namespace tv {

// Elides the text, measured in the tooltip font, before plainToolTip gets it; `on` must not be
// null.
QString toolTipFor(std::string_view text, const QWidget* on) {
  const QScreen* screen = on->screen();
  // An available width of 1920 leaves 1888 for the text; with no screen the limit is 1000.
  const int width = screen ? screen->availableGeometry().width() - 32 : 1000;
  return plainToolTip(elidedDisplay(text, QToolTip::font(), width));
}

}  // namespace tv
