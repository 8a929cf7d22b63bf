// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "platform/qt/skin_painter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cmath>

#include "platform/qt/opaque_blit.h"
#include "platform/qt/twips.h"
#include "skin/artwork/artwork.h"
#include "skin/artwork/drawn_pictures.h"
#include "skin/skin_table.h"
#include "support/display_text/display_text.h"

namespace tv {

qreal liftToFit(const QString& text, const QFont& font, QSize box, qreal dpr) {
  if (text.isEmpty() || box.isEmpty()) return 0;
  // Drawn as the label draws it, in a box twice as tall, to see every pixel.
  QImage probe((QSizeF(box.width(), box.height() * 2) * dpr).toSize(), QImage::Format_Alpha8);
  probe.setDevicePixelRatio(dpr);
  probe.fill(0);
  QPainter p(&probe);
  p.setFont(font);
  p.drawText(QRect(0, 0, box.width(), box.height() * 2), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
  p.end();
  int top = -1, bottom = -1;
  for (int y = 0; y < probe.height(); ++y) {
    const uchar* row = probe.constScanLine(y);
    if (std::any_of(row, row + probe.width(), [](uchar a) { return a != 0; })) {
      if (top < 0) top = y;
      bottom = y;
    }
  }
  const int over = bottom + 1 - static_cast<int>(std::lround(box.height() * dpr));
  if (top < 0 || over <= 0) return 0;
  return std::min(over, top) / dpr;
}

SkinPainter::SkinPainter(qreal dpr) {
  for (const PictureInfo& info : kPictures)
    if (info.id != Picture::None)
      pictures_[static_cast<std::size_t>(info.id)] = dpr == 1.0 ? drawnPicture(info.id) : drawPicture(info.id, dpr);
  const SkinRow& label = skinRow("Label1");
  labelFont_ = skinFont(label.font.family, label.font.points, label.font.bold);
}

namespace {

QColor colour(std::uint32_t c, QPalette::ColorRole systemRole) {
  if (c == kSystemWindow) return QGuiApplication::palette().color(QPalette::Window);
  if (c == kSystemWindowText) return QGuiApplication::palette().color(QPalette::WindowText);
  if (c == kDefaultColour) return QGuiApplication::palette().color(systemRole);
  return QColor::fromRgb(c);
}

}  // namespace

void SkinPainter::paintElement(QPainter& p, const Element& e, const QRect& r) const {
  const SkinRow& row = kSkin[static_cast<std::size_t>(e.index)];
  switch (e.kind) {
    case Kind::Picture: {
      const QImage& img = picture(row.picture);
      if (e.Stretch) {
        const QImage& scaled = stretched(row.picture, r.size(), p.device() ? p.device()->devicePixelRatioF() : 1.0);
        if (!blitOpaque(p, r.topLeft(), scaled)) p.drawImage(r.topLeft(), scaled);
      } else {
        p.setClipRect(r, Qt::IntersectClip);
        p.drawImage(r.topLeft(), img);
      }
      break;
    }
    case Kind::Label:
      p.setClipRect(r, Qt::IntersectClip);
      p.setFont(labelFont_);
      p.setPen(colour(row.foreground, QPalette::WindowText));
      if (const std::string_view prefix = shownBytes(e.Caption);
          label_.box != r.size() || label_.dpr != p.device()->devicePixelRatioF() || label_.size != e.Caption.size() ||
          label_.prefix != prefix) {
        QString text = elidedDisplay(e.Caption, labelFont_, r.width());
        const qreal lift = liftToFit(text, labelFont_, r.size(), p.device()->devicePixelRatioF());
        QStaticText laidOut(text);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
        laidOut.prepare(QTransform(), labelFont_);
        label_ = {
            std::string(prefix), e.Caption.size(), r.size(), p.device()->devicePixelRatioF(), std::move(text), lift,
            std::move(laidOut)};
      }
      // One line from the box's top-left; the clip above holds the text to the
      // label, and lets the lifted text reach above the lifted box.
      p.drawStaticText(QPointF(r.topLeft()) - QPointF(0, label_.lift), label_.laidOut);
      break;
    case Kind::PictureBox: {
      p.setClipRect(r, Qt::IntersectClip);
      p.fillRect(r, colour(row.background, QPalette::Window));
      const int inset = row.border == Border::None ? 0 : 1;
      const QRect inner = r.adjusted(inset, inset, -inset, -inset);
      p.save();
      p.setClipRect(inner, Qt::IntersectClip);
      p.drawImage(inner.topLeft(), picture(row.picture));
      p.restore();
      if (inset) {
        p.setPen(colour(row.foreground, QPalette::WindowText));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0, 0, -1, -1));
      }
      break;
    }
    case Kind::TextBox:
    case Kind::ListBox:
    case Kind::Hosted:
      break;  // native widgets and components draw themselves
  }
}

// Scaling the background to the window is most of a sizing step's paint;
// the sizing pad moves in fixed steps, so the same few sizes come back.
const QImage& SkinPainter::stretched(Picture id, QSize size, qreal dpr) const {
  for (const Stretched& s : stretched_)
    if (s.id == id && s.size == size && s.dpr == dpr) return s.image;
  const QImage& img = picture(id);
  const bool transparent = pictureInfo(id).transparent;
  QImage scaled((QSizeF(size) * dpr).toSize(),
                transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  scaled.setDevicePixelRatio(dpr);
  if (transparent) scaled.fill(Qt::transparent);
  {
    QPainter sp(&scaled);
    sp.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), img);
  }
  if (stretched_.size() == kStretchedKept) stretched_.erase(stretched_.begin());
  stretched_.push_back({id, size, dpr, std::move(scaled)});
  return stretched_.back().image;
}

// Whether the element paints every pixel of its rectangle.
bool SkinPainter::opaque(const Element& e, const QRect& r) const {
  // The player draws black behind its picture.
  if (e.kind == Kind::Hosted) return kSkin[static_cast<std::size_t>(e.index)].role == "player";
  if (e.kind != Kind::Picture) return false;
  const PictureInfo& info = pictureInfo(kSkin[static_cast<std::size_t>(e.index)].picture);
  if (info.transparent) return false;
  return e.Stretch || (info.width >= r.width() && info.height >= r.height());
}

void SkinPainter::paint(QPainter& p, const Form& form, const QRect& dirty,
                        const std::function<void(QPainter&, const Element&, const QRect&)>& hosted) const {
  const auto& elements = form.elements();
  // Nothing below the top-most element that covers the dirty area opaquely can
  // show: a new video frame repaints the player and what lies above it only.
  std::size_t bottom = elements.size();
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const Element& e = elements[i];
    if (!e.Visible || !e.onScreen) continue;
    const QRect r = pixelRect(e);
    if (r.contains(dirty) && opaque(e, r)) {
      bottom = i + 1;
      break;
    }
  }
  if (bottom == elements.size()) {
    // The window's own background only where no opaque element lies over it:
    // after a resize the dirty area is the whole window, most of it covered.
    QRegion bare(dirty);
    for (const Element& e : elements)
      if (e.Visible && e.onScreen)
        if (const QRect r = pixelRect(e); opaque(e, r)) bare -= r;
    if (!bare.isEmpty()) {
      p.save();
      p.setClipRegion(bare, Qt::IntersectClip);
      p.fillRect(bare.boundingRect(), QColor::fromRgb(kWindow.background));
      p.drawImage(QPoint(0, 0), picture(kWindow.picture));
      p.restore();
    }
  }
  for (std::size_t i = bottom; i-- > 0;) {
    const Element& e = elements[i];
    if (!e.Visible || !e.onScreen) continue;
    const QRect r = pixelRect(e);
    if (r.isEmpty() || !r.intersects(dirty)) continue;
    p.save();
    if (e.kind == Kind::Hosted) {
      p.setClipRect(r, Qt::IntersectClip);
      hosted(p, e, r);
    } else {
      paintElement(p, e, r);
    }
    p.restore();
  }
}

}  // namespace tv
