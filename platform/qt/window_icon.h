// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The skin window's icon: the smallest size from the moment the window is
// mapped, the larger ones once the skin is on screen (drawing them all would
// delay the first paint).
#pragma once

class QWidget;

namespace tv {

// Gives the created `window` the smallest icon.
void giveFirstIcon(QWidget& window);
// Gives the created `window` every size of the icon.
void giveEveryIcon(QWidget& window);

}  // namespace tv
