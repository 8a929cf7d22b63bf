// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Scaling and converting decoded pictures, against colours encoded in the
// test from the BT.601 and BT.709 equations.
#include "playback/video/yuv_scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using tv::YuvColour;
using tv::YuvMatrix;

struct Rgb {
  int r, g, b;
};

// Saturated enough that the wrong matrix or range moves them 15 levels or more.
constexpr Rgb kQuadrants[4] = {{200, 40, 40}, {40, 180, 60}, {50, 70, 200}, {230, 200, 150}};
// What rounding in the filters and in libyuv's fixed-point matrices may add.
constexpr int kTolerance = 5;

struct Yuv {
  int y, u, v;
};

// E'Y = Kr R + Kg G + Kb B; Pb = (B - Y) / 2(1 - Kb); Pr = (R - Y) / 2(1 - Kr);
// limited range puts Y on 16..235 and Cb, Cr on 16..240, full range on 0..255.
Yuv encode(Rgb c, YuvColour colour) {
  const double kr = colour.matrix == YuvMatrix::Bt709 ? 0.2126 : 0.299;
  const double kb = colour.matrix == YuvMatrix::Bt709 ? 0.0722 : 0.114;
  const double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
  const double y = kr * r + (1 - kr - kb) * g + kb * b;
  const double pb = (b - y) / (2 * (1 - kb)), pr = (r - y) / (2 * (1 - kr));
  const auto q = [](double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); };
  if (colour.fullRange) return {q(255 * y), q(128 + 255 * pb), q(128 + 255 * pr)};
  return {q(16 + 219 * y), q(128 + 224 * pb), q(128 + 224 * pr)};
}

// A 4:2:0 picture with rows wider than the picture, as decoders leave them.
struct Picture {
  int width, height, yStride, cStride;
  std::vector<std::uint8_t> y, u, v;

  Picture(int w, int h) : width(w), height(h), yStride(w + 13), cStride((w + 1) / 2 + 7) {
    y.assign(std::size_t(yStride) * h, 0);
    u.assign(std::size_t(cStride) * ((h + 1) / 2), 0);
    v.assign(u.size(), 0);
  }
  // Each pixel's luma from its own colour, each 2x2 block's chroma from its top-left pixel's.
  void paint(const std::function<Yuv(int x, int y)>& at) {
    for (int r = 0; r < height; ++r)
      for (int c = 0; c < width; ++c) {
        const Yuv p = at(c, r);
        y[std::size_t(r) * yStride + c] = std::uint8_t(p.y);
        if (r % 2 == 0 && c % 2 == 0) {
          u[std::size_t(r / 2) * cStride + c / 2] = std::uint8_t(p.u);
          v[std::size_t(r / 2) * cStride + c / 2] = std::uint8_t(p.v);
        }
      }
  }
  tv::YuvPlanes planes() const { return {y.data(), u.data(), v.data(), yStride, cStride, cStride, width, height}; }
};

struct Image {
  int width, height, stride;
  std::vector<std::uint8_t> bytes;
  Image(int w, int h) : width(w), height(h), stride(w * 4 + 12), bytes(std::size_t(stride) * h, 0) {}
  Rgb at(int x, int y) const {
    const std::uint8_t* p = bytes.data() + std::size_t(y) * stride + std::size_t(x) * 4;
    return {p[2], p[1], p[0]};  // B, G, R, A in memory
  }
  int alpha(int x, int y) const { return bytes[std::size_t(y) * stride + std::size_t(x) * 4 + 3]; }
};

struct Case {
  const char* name;
  int srcW, srcH, dstW, dstH;
  YuvColour colour;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class YuvToRgb : public ::testing::TestWithParam<Case> {};

// Four quadrants of known colours; every output pixel well inside a quadrant
// (beyond the filters' reach) must come back as that quadrant's colour.
TEST_P(YuvToRgb, GivesBackTheColoursInTheirPlaces) {
  const Case& c = GetParam();
  // Split on even coordinates, so that no chroma block straddles two colours.
  const int splitX = (c.srcW / 2) & ~1, splitY = (c.srcH / 2) & ~1;
  const auto quadrant = [&](int x, int y) { return (x < splitX ? 0 : 1) + (y < splitY ? 0 : 2); };
  Picture src(c.srcW, c.srcH);
  src.paint([&](int x, int y) { return encode(kQuadrants[quadrant(x, y)], c.colour); });
  Image out(c.dstW, c.dstH);
  tv::YuvScaler scaler;
  ASSERT_TRUE(scaler.toRgb32(src.planes(), c.colour, out.bytes.data(), out.stride, c.dstW, c.dstH));

  const double sx = double(c.srcW) / c.dstW, sy = double(c.srcH) / c.dstH;
  const double margin = 2 + 2 * std::max(sx, sy);  // source pixels: chroma and filter reach
  int checked = 0;
  for (int oy = 0; oy < c.dstH; ++oy)
    for (int ox = 0; ox < c.dstW; ++ox) {
      const double x = (ox + 0.5) * sx, y = (oy + 0.5) * sy;
      if (std::abs(x - splitX) < margin || std::abs(y - splitY) < margin || x < margin || y < margin ||
          x > c.srcW - margin || y > c.srcH - margin)
        continue;
      const Rgb want = kQuadrants[quadrant(int(x), int(y))], got = out.at(ox, oy);
      ASSERT_LE(std::abs(got.r - want.r), kTolerance) << "at " << ox << "," << oy;
      ASSERT_LE(std::abs(got.g - want.g), kTolerance) << "at " << ox << "," << oy;
      ASSERT_LE(std::abs(got.b - want.b), kTolerance) << "at " << ox << "," << oy;
      ASSERT_EQ(out.alpha(ox, oy), 255);
      ++checked;
    }
  EXPECT_GT(checked, c.dstW * c.dstH / 8) << "too few pixels away from the edges";
}

constexpr YuvColour k601{YuvMatrix::Bt601, false}, k709{YuvMatrix::Bt709, false};
constexpr YuvColour k601Full{YuvMatrix::Bt601, true}, k709Full{YuvMatrix::Bt709, true};

INSTANTIATE_TEST_SUITE_P(
    Table, YuvToRgb,
    ::testing::Values(Case{"Bt709Limited", 128, 72, 128, 72, k709}, Case{"Bt601Limited", 96, 72, 96, 72, k601},
                      Case{"Bt709Full", 128, 72, 128, 72, k709Full}, Case{"Bt601Full", 96, 72, 96, 72, k601Full},
                      Case{"OddSize", 67, 35, 67, 35, k601}, Case{"OddWidthScaledDown", 101, 77, 37, 29, k709},
                      Case{"ScaledDown3_7", 370, 222, 100, 60, k709}, Case{"HdToPlayer", 1920, 1080, 541, 304, k709},
                      Case{"ScaledUpFullRange", 48, 36, 130, 97, k601Full}),
    [](const auto& info) { return std::string(info.param.name); });

// One-pixel detail shrunk 3.7 times must average to grey everywhere; a filter
// that samples instead of averaging turns it into stripes of black and white.
TEST(YuvScaler, ShrinkingFineDetailDoesNotAlias) {
  Picture src(370, 222);
  src.paint([](int x, int y) { return (x + y) % 2 ? Yuv{235, 128, 128} : Yuv{16, 128, 128}; });
  Image out(100, 60);
  tv::YuvScaler scaler;
  ASSERT_TRUE(scaler.toRgb32(src.planes(), k601, out.bytes.data(), out.stride, 100, 60));
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 100; ++x) {
      const Rgb p = out.at(x, y);
      ASSERT_NEAR(p.g, 128, 8) << "at " << x << "," << y;
    }
}

TEST(YuvScaler, RefusesSizesItCannotFill) {
  Picture src(32, 16);
  Image out(8, 8);
  tv::YuvScaler scaler;
  EXPECT_FALSE(scaler.toRgb32(src.planes(), k601, out.bytes.data(), out.stride, 0, 8));
  EXPECT_FALSE(scaler.toRgb32(src.planes(), k601, out.bytes.data(), 8 * 4 - 1, 8, 8));
  tv::YuvPlanes narrow = src.planes();
  narrow.uStride = 15;  // less than the 16 chroma samples of a row
  EXPECT_FALSE(scaler.toRgb32(narrow, k601, out.bytes.data(), out.stride, 8, 8));
}

}  // namespace
