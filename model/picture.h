// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// A decoded video picture as the player hands it to the windows: planar YUV
// 4:2:0 in bytes of its own, and how its colours are to be read. Plain data,
// so that the player, the conversion and the windows share it without
// including each other.
#pragma once

#include <cstdint>
#include <vector>

namespace tv {

// A view of a 4:2:0 picture; the chroma planes are (width+1)/2 x (height+1)/2.
struct YuvPlanes {
  const std::uint8_t* y = nullptr;
  const std::uint8_t* u = nullptr;
  const std::uint8_t* v = nullptr;
  int yStride = 0, uStride = 0, vStride = 0;
  int width = 0, height = 0;
};

enum class YuvMatrix { Bt601, Bt709 };

struct YuvColour {
  YuvMatrix matrix = YuvMatrix::Bt601;
  bool fullRange = false;  // 0..255 ("JPEG" range) rather than 16..235
};

// One decoded picture; `planes` point into `bytes`.
struct DecodedPicture {
  YuvPlanes planes;
  bool fullRange = false;
  std::uint64_t serial = 0;  // which display it was; a new one for each
  std::vector<std::uint8_t> bytes;
};

}  // namespace tv
