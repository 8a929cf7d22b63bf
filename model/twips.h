// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Twips and pixels: the skin is drawn at 15 twips to the pixel. Positions stay
// floats in twips in the model and are rounded only where they are drawn.
#pragma once

#include <algorithm>
#include <cmath>

#include "model/element.h"

namespace tv {

inline constexpr float kTwipsPerPixel = 15.0f;

inline int toPixels(float twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
inline float toTwips(double pixels) { return static_cast<float>(pixels * kTwipsPerPixel); }

// The element's rectangle in pixels as it is drawn; negative sizes draw as nothing.
struct PixelBox {
  int x = 0, y = 0, width = 0, height = 0;
};

inline PixelBox pixelBox(const Element& e) {
  const int x = toPixels(e.Left), y = toPixels(e.Top);
  return {x, y, std::max(0, toPixels(e.Left + e.Width) - x), std::max(0, toPixels(e.Top + e.Height) - y)};
}

}  // namespace tv
