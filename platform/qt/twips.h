// Twips and the toolkit's logical pixels: the skin is drawn at 15 twips to the pixel.
#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <cmath>

#include "platform/form/element.h"

namespace tv {

inline constexpr float kTwipsPerPixel = 15.0f;

inline int toPixels(float twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
inline float toTwips(double pixels) { return static_cast<float>(pixels * kTwipsPerPixel); }

// The element's rectangle on screen; negative sizes draw as nothing.
inline QRect pixelRect(const Element& e) {
  const int x = toPixels(e.Left), y = toPixels(e.Top);
  const int w = std::max(0, toPixels(e.Left + e.Width) - x);
  const int h = std::max(0, toPixels(e.Top + e.Height) - y);
  return QRect(x, y, w, h);
}

}  // namespace tv
