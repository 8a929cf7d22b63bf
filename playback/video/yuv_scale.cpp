// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/video/yuv_scale.h"

#include <libyuv/convert_argb.h>
#include <libyuv/scale.h>
#include <libyuv/scale_argb.h>

#include <array>

namespace tv {

namespace {

const libyuv::YuvConstants& constantsFor(YuvColour colour) {
  if (colour.matrix == YuvMatrix::Bt709)
    return colour.fullRange ? libyuv::kYuvF709Constants : libyuv::kYuvH709Constants;
  return colour.fullRange ? libyuv::kYuvJPEGConstants : libyuv::kYuvI601Constants;
}

bool sane(const YuvPlanes& p) {
  const int cw = (p.width + 1) / 2;
  return p.y && p.u && p.v && p.width > 0 && p.height > 0 && p.yStride >= p.width && p.uStride >= cw && p.vStride >= cw;
}

void scale(const YuvPlanes& from, const YuvPlanes& to, libyuv::FilterMode filter) {
  libyuv::I420Scale(from.y, from.yStride, from.u, from.uStride, from.v, from.vStride, from.width, from.height,
                    const_cast<std::uint8_t*>(to.y), to.yStride, const_cast<std::uint8_t*>(to.u), to.uStride,
                    const_cast<std::uint8_t*>(to.v), to.vStride, to.width, to.height, filter);
}

// libyuv's limited-range BT.709 constants round the U-to-blue factor 2.112
// down to 2.0 (so that it fits its 8-bit SIMD multiplies), which puts
// saturated blues and yellows up to a dozen levels off. Stretching U by
// 2.112 / 2.0 about 128 first makes blue exact; green, which takes U at a
// tenth of that weight, moves by at most two levels.
constexpr std::array<std::uint8_t, 256> kWidenedU = [] {
  std::array<std::uint8_t, 256> t{};
  for (int u = 0; u < 256; ++u) {
    const double v = 128 + (u - 128) * (2.112 / 2.0);
    t[std::size_t(u)] = std::uint8_t(v < 0 ? 0 : v > 255 ? 255 : int(v + 0.5));
  }
  return t;
}();

}  // namespace

const YuvPlanes& YuvScaler::Scratch::resize(int width, int height) {
  const int cw = (width + 1) / 2, ch = (height + 1) / 2;
  const std::size_t ySize = std::size_t(width) * height, cSize = std::size_t(cw) * ch;
  if (bytes.size() < ySize + 2 * cSize) bytes.resize(ySize + 2 * cSize);
  planes = {bytes.data(), bytes.data() + ySize, bytes.data() + ySize + cSize, width, cw, cw, width, height};
  return planes;
}

bool YuvScaler::toRgb32(const YuvPlanes& src, YuvColour colour, std::uint8_t* dst, int stride, int width, int height) {
  if (!sane(src) || !dst || width <= 0 || height <= 0 || stride < width * 4) return false;
  // Exact halvings with a box filter are libyuv's fastest shrink; what is
  // left, less than half, is bilinear, which at that ratio still reads every
  // pixel: together half the cost of one box filter over the whole ratio.
  const YuvPlanes* at = &src;
  int next = 0;
  while (at->width >= 2 * width && at->height >= 2 * height && at->width % 2 == 0 && at->height % 2 == 0) {
    const YuvPlanes& half = halves_[next++ % 2].resize(at->width / 2, at->height / 2);
    scale(*at, half, libyuv::kFilterBox);
    at = &half;
  }
  // An odd size stops the halvings early: then the box filter does the rest.
  if (at->width >= 2 * width || at->height >= 2 * height) {
    const YuvPlanes& sized = final_.resize(width, height);
    scale(*at, sized, libyuv::kFilterBox);
    at = &sized;
  }
  // The last step, under a factor of two either way, is bilinear. On the
  // converted 32-bit picture it filters in one pass at half the cost of three
  // planes, but the conversion then runs at the larger size: that pays while
  // the picture has up to two and a half times the pixels of the result
  // (640x480 into the player's 449x337: 2.03 times, a quarter cheaper than the
  // planes' way; 1280x720 into the player, any growing), not from 960x540
  // after a 1080 line picture's halving (3.2 times).
  const bool last = at->width != width || at->height != height;
  if (last && 2 * std::int64_t(at->width) * at->height > 5 * std::int64_t(width) * height) {
    const YuvPlanes& sized = final_.resize(width, height);
    scale(*at, sized, libyuv::kFilterBilinear);
    at = &sized;
  }
  const YuvPlanes planes = colourReady(*at, colour);
  if (at->width == width && at->height == height) return convert(planes, colour, dst, stride);
  const std::size_t pitch = std::size_t(at->width) * 4;
  if (rgb_.size() < pitch * at->height) rgb_.resize(pitch * at->height);
  if (!convert(planes, colour, rgb_.data(), int(pitch))) return false;
  if (libyuv::ARGBScale(rgb_.data(), int(pitch), at->width, at->height, dst, stride, width, height,
                        libyuv::kFilterBilinear) != 0)
    return false;
  // Its filter rounds the opaque alpha down to 253; the window's pixels are
  // premultiplied, where that would be a colour brighter than its alpha.
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(dst + std::size_t(y) * stride);
    for (int x = 0; x < width; ++x) row[x] |= 0xff000000u;
  }
  return true;
}

YuvPlanes YuvScaler::colourReady(const YuvPlanes& at, YuvColour colour) {
  YuvPlanes planes = at;
  if (colour.matrix == YuvMatrix::Bt709 && !colour.fullRange) {
    const int cw = (at.width + 1) / 2, ch = (at.height + 1) / 2;
    widenedU_.resize(std::size_t(cw) * ch);
    for (int y = 0; y < ch; ++y) {
      const std::uint8_t* in = at.u + std::size_t(y) * at.uStride;
      std::uint8_t* out = widenedU_.data() + std::size_t(y) * cw;
      for (int x = 0; x < cw; ++x) out[x] = kWidenedU[in[x]];
    }
    planes.u = widenedU_.data();
    planes.uStride = cw;
  }
  return planes;
}

bool YuvScaler::convert(const YuvPlanes& planes, YuvColour colour, std::uint8_t* dst, int stride) {
  return libyuv::I420ToARGBMatrix(planes.y, planes.yStride, planes.u, planes.uStride, planes.v, planes.vStride, dst,
                                  stride, &constantsFor(colour), planes.width, planes.height) == 0;
}

}  // namespace tv
