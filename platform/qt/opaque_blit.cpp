// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "platform/qt/opaque_blit.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QTransform>
#include <cstring>

namespace tv {

namespace {

bool fourBytesOpaqueWritable(QImage::Format f) {
  // 0xffRRGGBB is the same pixel in all three.
  return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
}

}  // namespace

bool blitOpaque(QPainter& painter, QPoint at, const QImage& image) {
  QPaintEngine* engine = painter.paintEngine();
  if (!engine || engine->type() != QPaintEngine::Raster || image.isNull()) return false;
  if (image.format() != QImage::Format_RGB32) return false;
  if (painter.opacity() < 1.0) return false;
  const auto mode = painter.compositionMode();
  if (mode != QPainter::CompositionMode_SourceOver && mode != QPainter::CompositionMode_Source) return false;
  QPaintDevice* device = engine->paintDevice();
  if (!device || device->devType() != QInternal::Image) return false;
  auto* target = static_cast<QImage*>(device);
  if (!fourBytesOpaqueWritable(target->format())) return false;
  // Only a shift, and a scale that is the image's own device pixel ratio.
  const QTransform t = painter.deviceTransform();
  const qreal dpr = image.devicePixelRatio();
  if (t.type() > QTransform::TxScale || t.m11() != dpr || t.m22() != dpr) return false;
  const QPointF origin = t.map(QPointF(at));
  const QPoint o = origin.toPoint();
  if (QPointF(o) != origin) return false;

  QRegion region = QRegion(QRect(o, image.size())) & QRect(QPoint(0, 0), target->size());
  if (painter.hasClipping()) region &= t.map(painter.clipRegion());
  if (const QRegion system = engine->systemClip(); !system.isEmpty()) region &= system;
  // constBits: the device's pixels are written where they lie, never detached.
  auto* base = const_cast<uchar*>(target->constBits());
  const qsizetype pitch = target->bytesPerLine();
  for (const QRect& r : region) {
    const std::size_t bytes = std::size_t(r.width()) * 4;
    for (int y = r.top(); y <= r.bottom(); ++y)
      std::memcpy(base + y * pitch + std::size_t(r.left()) * 4,
                  image.constScanLine(y - o.y()) + std::size_t(r.left() - o.x()) * 4, bytes);
  }
  return true;
}

}  // namespace tv
