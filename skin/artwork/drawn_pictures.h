// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The skin's pictures at 1x as the artwork program drew them when the program
// was built: on a 1x screen the window shows these instead of drawing them
// at start, which would load a dozen fonts before the first paint.
#pragma once

#include <QImage>

#include "skin/pictures.h"

namespace tv {

// Format_ARGB32_Premultiplied pixels of drawPicture(id, 1.0); null for Picture::None.
struct DrawnPixels {
  const unsigned char* data;
  int width, height, bytesPerLine;
};
const DrawnPixels& drawnPixels(Picture id);

// The picture over its constant pixels, no copy; a null image for Picture::None.
inline QImage drawnPicture(Picture id) {
  const DrawnPixels& p = drawnPixels(id);
  if (!p.data) return {};
  return QImage(p.data, p.width, p.height, p.bytesPerLine, QImage::Format_ARGB32_Premultiplied);
}

}  // namespace tv
