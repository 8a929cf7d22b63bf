// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "platform/qt/window_icon.h"

#include <QWidget>

#include "platform/qt/x11_icon.h"
#include "skin/artwork/artwork.h"

namespace tv {

void giveFirstIcon(QWidget& window) { setNetWmIcon(window.windowHandle(), {drawIcon(kIconSizes.front())}); }

void giveEveryIcon(QWidget& window) { setNetWmIcon(window.windowHandle(), iconImages()); }

}  // namespace tv
