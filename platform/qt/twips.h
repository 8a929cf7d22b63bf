// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Twips and the toolkit's logical pixels: the model's rounding, as Qt rectangles.
#pragma once

#include <QRect>

#include "model/twips.h"

namespace tv {

// The element's rectangle on screen; negative sizes draw as nothing.
inline QRect pixelRect(const Element& e) {
  const PixelBox b = pixelBox(e);
  return QRect(b.x, b.y, b.width, b.height);
}

}  // namespace tv
