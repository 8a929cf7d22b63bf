// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "platform/qt/control_strip.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "support/display_text/display_text.h"

namespace tv {

namespace {

// Lays out, hit-tests and paints the strip of player controls, keeping no state between calls.
// layoutStrip() turns an area and a placement into rectangles; partAt() and fractionAt() read a
// pointer position against them and paintStrip() draws from them, so one layout must serve both
// for a press to land on what is seen.
constexpr int kButton = 20;
constexpr int kGap = 4;
constexpr int kVolumeWidth = 48;
constexpr int kStatusMin = 90;

const QColor kText(0xd8, 0xe6, 0xff);
const QColor kTrack(0x0b, 0x16, 0x2c);
const QColor kFill(0x5c, 0xa8, 0xff);

bool inside(const QRect& r, QPointF p) {  // half-open, as everywhere in the window
  // A rectangle from 4, 20 wide, holds 23.9 but not 24, so neighbours that touch share no point.
  return p.x() >= r.left() && p.x() < r.left() + r.width() && p.y() >= r.top() && p.y() < r.top() + r.height();
}

void paintButton(QPainter& p, const QRect& r) {
  QLinearGradient gloss(r.topLeft(), r.bottomLeft());
  gloss.setColorAt(0.0, QColor(0x9c, 0xc8, 0xff));
  gloss.setColorAt(0.45, QColor(0x3a, 0x78, 0xd0));
  gloss.setColorAt(1.0, QColor(0x1a, 0x3c, 0x80));
  p.setPen(QPen(QColor(0x0a, 0x1a, 0x3a), 1));
  p.setBrush(gloss);
  p.drawEllipse(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));
}

void paintSlider(QPainter& p, const QRect& track, double fraction) {
  // The track is as tall as the strip, so a press anywhere in that height counts, but just five
  // rows about its middle are painted.
  const QRectF groove(track.left(), track.center().y() - 2, track.width(), 5);
  p.setPen(QPen(QColor(0x2c, 0x4a, 0x80), 1));
  p.setBrush(kTrack);
  p.drawRoundedRect(groove, 2, 2);
  QRectF filled = groove;
  filled.setWidth(groove.width() * std::clamp(fraction, 0.0, 1.0));
  p.setPen(Qt::NoPen);
  p.setBrush(kFill);
  p.drawRoundedRect(filled, 2, 2);
  const double x = groove.left() + filled.width();
  p.setBrush(QColor(0xee, 0xf4, 0xff));
  p.setPen(QPen(QColor(0x1a, 0x3c, 0x80), 1));
  p.drawEllipse(QPointF(x, groove.center().y()), 4, 4);
}

QFont statusFont() {
  QFont font;
  font.setPixelSize(11);
  return font;
}

}  // namespace

StripLayout layoutStrip(QSize area, bool withPosition, int coveredFrom, StripPlacement placement) {
  StripLayout l;
  const int width = std::max(0, area.width());
  const int height = std::max(0, area.height());
  const int h = placement == StripPlacement::Hidden ? 0 : std::min(kStripHeight, height);
  // Below takes the strip's height away from the video; any other placement that shows a strip
  // lays it over the video's bottom edge.
  l.video = QRect(0, 0, width, placement == StripPlacement::Below ? height - h : height);
  if (h == 0) return l;
  l.strip = QRect(0, height - h, width, h);
  const int top = l.strip.top() + (h - kButton) / 2;
  // Runs along the strip: the buttons start at 4, 28 and 52, the volume at 76 and the full-screen
  // button at 128, which leaves 156 for what follows.
  int x = kGap;
  for (QRect* button : {&l.playPause, &l.stop, &l.mute}) {
    *button = QRect(x, top, kButton, kButton);
    x += kButton + kGap;
  }
  l.volume = QRect(x, l.strip.top(), kVolumeWidth, h);
  x += kVolumeWidth + kGap;
  l.fullScreen = QRect(x, top, kButton, kButton);
  x += kButton + 2 * kGap;
  // What is left up to whatever covers the strip: the status text, and the
  // position bar in front of it when the stream can seek.
  const int room = std::max(0, std::clamp(coveredFrom, 0, width) - x - kGap);
  int statusWidth = room;
  if (withPosition && room > kStatusMin + 40) {
    // With a width of 500 covered from 400, room is 400 - 156 - 4 = 240. A third of that is 80, so
    // the status keeps its least 90; the position bar is 146 wide from 156 and the status starts
    // at 306. With a room of 130 or less the status has it all.
    statusWidth = std::max(kStatusMin, room / 3);
    l.position = QRect(x, l.strip.top(), room - statusWidth - kGap, h);
    x += l.position.width() + kGap;
  }
  l.status = QRect(x, l.strip.top(), statusWidth, h);
  return l;
}

StripPart partAt(const StripLayout& l, QPointF pos) {
  if (inside(l.playPause, pos)) return StripPart::PlayPause;
  if (inside(l.stop, pos)) return StripPart::Stop;
  if (inside(l.mute, pos)) return StripPart::Mute;
  if (inside(l.volume, pos)) return StripPart::Volume;
  if (inside(l.fullScreen, pos)) return StripPart::FullScreen;
  if (!l.position.isEmpty() && inside(l.position, pos)) return StripPart::Position;
  return StripPart::None;
}

double fractionAt(const QRect& track, double x) {
  if (track.width() <= 0) return 0;
  // A pointer dragged past either end gives 0 or 1; at 100 on a volume track from 76, 48 wide, it
  // gives 0.5.
  return std::clamp((x - track.left()) / track.width(), 0.0, 1.0);
}

void paintStrip(QPainter& p, const StripLayout& l, const StripView& v) {
  if (l.strip.isEmpty()) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  QLinearGradient bg(l.strip.topLeft(), l.strip.bottomLeft());
  bg.setColorAt(0.0, QColor(0x2a, 0x44, 0x70));
  bg.setColorAt(0.5, QColor(0x12, 0x22, 0x40));
  bg.setColorAt(1.0, QColor(0x08, 0x10, 0x22));
  p.fillRect(l.strip, bg);
  p.setPen(QColor(0x6f, 0xa4, 0xe8));
  p.drawLine(l.strip.topLeft(), l.strip.topRight());

  for (const QRect* b : {&l.playPause, &l.stop, &l.mute, &l.fullScreen}) paintButton(p, *b);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  // QRectF gives the true middle: a button from 4, 20 wide, centres on 14, where QRect would round
  // to 13.
  const QPointF c = QRectF(l.playPause).center();
  if (v.showPause) {
    p.drawRect(QRectF(c.x() - 4, c.y() - 4.5, 3, 9));
    p.drawRect(QRectF(c.x() + 1, c.y() - 4.5, 3, 9));
  } else {
    p.drawPolygon(QPolygonF({QPointF(c.x() - 3, c.y() - 5), QPointF(c.x() + 5, c.y()), QPointF(c.x() - 3, c.y() + 5)}));
  }
  const QPointF s = QRectF(l.stop).center();
  p.drawRect(QRectF(s.x() - 4, s.y() - 4, 8, 8));
  const QPointF m = QRectF(l.mute).center();
  p.drawPolygon(
      QPolygonF({QPointF(m.x() - 6, m.y() - 2), QPointF(m.x() - 3, m.y() - 2), QPointF(m.x() + 1, m.y() - 6),
                 QPointF(m.x() + 1, m.y() + 6), QPointF(m.x() - 3, m.y() + 2), QPointF(m.x() - 6, m.y() + 2)}));
  p.setBrush(Qt::NoBrush);
  if (v.muted) {
    p.setPen(QPen(QColor(0xff, 0x70, 0x70), 1.6));
    p.drawLine(QPointF(m.x() + 3, m.y() - 3), QPointF(m.x() + 7, m.y() + 3));
    p.drawLine(QPointF(m.x() + 7, m.y() - 3), QPointF(m.x() + 3, m.y() + 3));
  } else {
    p.setPen(QPen(Qt::white, 1.3));
    // drawArc() counts in sixteenths of a degree, anticlockwise from three o'clock: from -60 and
    // 120 long, it makes a bow bulging to the right.
    p.drawArc(QRectF(m.x() - 1, m.y() - 4, 7, 8), -60 * 16, 120 * 16);
  }

  // Full screen: four corners of a frame; leaving it: the corners turned inwards.
  const QPointF f = QRectF(l.fullScreen).center();
  // Each angle sits `corner` away from the centre and its arms run to `arm`: 5 and 2 point them
  // inwards to frame a square, 2 and 5 outwards.
  const double corner = v.fullScreen ? 2 : 5, arm = v.fullScreen ? 5 : 2;
  p.setPen(QPen(Qt::white, 1.4));
  for (const int sx : {-1, 1})
    for (const int sy : {-1, 1}) {
      const QPointF at(f.x() + sx * corner, f.y() + sy * corner);
      p.drawLine(at, QPointF(f.x() + sx * arm, at.y()));
      p.drawLine(at, QPointF(at.x(), f.y() + sy * arm));
    }

  paintSlider(p, l.volume, v.volume / 100.0);
  if (v.position && !l.position.isEmpty()) paintSlider(p, l.position, *v.position);

  if (l.status.width() > 0) {
    p.setFont(statusFont());
    p.setPen(kText);
    p.drawText(l.status, Qt::AlignLeft | Qt::AlignVCenter, shownStatus(v.status, l.status.width()));
  }
  p.restore();
}

QString shownStatus(const QString& status, int width) {
  // Measured with the font paintStrip() draws with, so the shortened text fits the width it is
  // given there.
  return QFontMetrics(statusFont()).elidedText(displayText(status), Qt::ElideRight, std::max(0, width));
}

}  // namespace tv
