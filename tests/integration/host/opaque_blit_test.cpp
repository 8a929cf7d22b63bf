// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The video's own copy into the window's pixels must put every pixel where
// QPainter::drawImage would, and none outside the painter's clip.
#include "platform/qt/opaque_blit.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegion>

namespace tv {
namespace {

// A picture whose every pixel differs, so that a shifted row shows.
QImage pattern(QSize size, qreal dpr) {
  QImage image(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, qRgb(x * 7, y * 5, (x + y) * 3));
  image.setDevicePixelRatio(dpr);
  return image;
}

struct BlitCase {
  const char* name;
  QImage::Format format;
  qreal dpr;
  QRegion clip;  // logical; empty: none
};

void PrintTo(const BlitCase& c, std::ostream* os) { *os << c.name; }

class OpaqueBlit : public ::testing::TestWithParam<BlitCase> {};

TEST_P(OpaqueBlit, DrawsWhatDrawImageDrawsWithinTheClip) {
  const BlitCase& c = GetParam();
  QImage reference(QSize(120, 90) * c.dpr, c.format);
  reference.setDevicePixelRatio(c.dpr);
  reference.fill(qRgb(0x20, 0x40, 0x60));
  QImage ours = reference.copy();
  const QImage picture = pattern(QSize(70, 50) * c.dpr, c.dpr);
  const auto paint = [&](QImage& canvas, bool blit) {
    QPainter p(&canvas);
    p.translate(10, 5);  // as the window places the player
    if (!c.clip.isEmpty()) p.setClipRegion(c.clip);
    if (blit)
      EXPECT_TRUE(blitOpaque(p, QPoint(15, 12), picture));
    else
      p.drawImage(QPoint(15, 12), picture);
  };
  paint(reference, false);
  paint(ours, true);
  EXPECT_EQ(ours, reference);
}

INSTANTIATE_TEST_SUITE_P(Devices, OpaqueBlit,
                         ::testing::Values(BlitCase{"WindowPixelsNoClip", QImage::Format_ARGB32_Premultiplied, 1, {}},
                                           BlitCase{"OpaquePixelsRectClip", QImage::Format_RGB32, 1,
                                                    QRegion(20, 20, 40, 30)},
                                           // A child widget over the picture: a hole in the clip.
                                           BlitCase{"ClipWithAHole", QImage::Format_ARGB32_Premultiplied, 1,
                                                    QRegion(0, 0, 110, 85) - QRegion(40, 30, 20, 10)},
                                           BlitCase{"TwiceTheDevicePixels", QImage::Format_RGB32, 2,
                                                    QRegion(0, 0, 110, 85) - QRegion(40, 30, 20, 10)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OpaqueBlitRefuses, WhatItCannotCopyPixelForPixel) {
  const QImage picture = pattern(QSize(20, 20), 1);
  const auto refused = [&](QImage canvas, const std::function<void(QPainter&)>& setUp) {
    const QImage before = canvas.copy();
    QPainter p(&canvas);
    setUp(p);
    const bool drawn = blitOpaque(p, QPoint(3, 3), picture);
    p.end();
    return !drawn && canvas == before;
  };
  const QImage window(64, 64, QImage::Format_RGB32);
  EXPECT_TRUE(refused(window, [](QPainter& p) { p.rotate(10); }));
  EXPECT_TRUE(refused(window, [](QPainter& p) { p.translate(0.5, 0); }));
  EXPECT_TRUE(refused(window, [](QPainter& p) { p.setOpacity(0.5); }));
  EXPECT_TRUE(refused(QImage(64, 64, QImage::Format_RGB16), [](QPainter&) {}));
}

}  // namespace
}  // namespace tv
