// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Planar YUV 4:2:0 pictures scaled and converted to 32-bit RGB in one pass,
// at the size they are shown. The only file that talks to libyuv.
#pragma once

#include <cstdint>
#include <vector>

#include "model/picture.h"

namespace tv {

class YuvScaler {
 public:
  // Writes `src` scaled to width x height as pixels 0xffRRGGBB in native
  // order (QImage::Format_RGB32), rows `stride` bytes apart. Shrinking
  // averages every source pixel, so fine detail turns grey instead of
  // aliasing; growing is bilinear. False (and nothing written) for empty or
  // inconsistent sizes.
  bool toRgb32(const YuvPlanes& src, YuvColour colour, std::uint8_t* dst, int stride, int width, int height);

 private:
  // The planes ready for libyuv's matrix: limited-range BT.709 gets its U widened.
  YuvPlanes colourReady(const YuvPlanes& at, YuvColour colour);
  bool convert(const YuvPlanes& planes, YuvColour colour, std::uint8_t* dst, int stride);

  // Pictures in between, kept so that a steady size allocates nothing.
  struct Scratch {
    std::vector<std::uint8_t> bytes;
    YuvPlanes planes;
    const YuvPlanes& resize(int width, int height);
  };
  Scratch halves_[2], final_;
  std::vector<std::uint8_t> widenedU_;
  std::vector<std::uint8_t> rgb_;  // the converted picture before its last step
};

}  // namespace tv
