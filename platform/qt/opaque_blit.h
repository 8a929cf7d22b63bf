// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Copies an opaque picture into the pixels a raster painter draws on, row by
// row within the painter's clip. QPainter::drawImage takes its general span
// path (split over Qt's thread pool, which wakes threads for every frame)
// whenever the clip is more than one rectangle, as the window's always is
// where a child widget lies over the player.
#pragma once

#include <QPoint>

class QImage;
class QPainter;

namespace tv {

// Draws `image` (32-bit, opaque, in device pixels) with its top-left at `at`
// in the painter's logical coordinates. False, and nothing drawn, where the
// painter is not a plain raster image of 32-bit pixels, the transform is more
// than a shift and the image's own scale, or the picture falls between pixels:
// then the caller draws it as usual.
bool blitOpaque(QPainter& painter, QPoint at, const QImage& image);

}  // namespace tv
