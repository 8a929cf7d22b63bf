// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "skin/artwork/artwork.h"

#include <QFont>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <utility>

#include "model/twips.h"
#include "skin/default_places.h"

namespace tv {
namespace {

// The skin's palette (0xAARRGGBB).
constexpr QRgb kField = kFieldColour;  // the background's flat field
constexpr QRgb kBevelOuter = 0xFF979796;
constexpr QRgb kBevelMiddle = 0xFFF6F8FC;
constexpr QRgb kBevelInner = 0xFFC9D7F0;
constexpr QRgb kSlate = 0xFF2F3F57;  // glyphs of the caption buttons
constexpr QRgb kRust = 0xFF9C3A1C;   // their highlighted glyphs
constexpr QRgb kButtonEdge = 0xFF6A88BA;

using Stops = std::initializer_list<std::pair<qreal, QRgb>>;

QLinearGradient vertical(qreal top, qreal bottom, Stops stops) {
  QLinearGradient g(0, top, 0, bottom);
  for (const auto& [at, colour] : stops) g.setColorAt(at, QColor::fromRgba(colour));
  return g;
}

QColor colour(QRgb rgba) { return QColor::fromRgba(rgba); }

// Text with a one-pixel shadow below it, centred in `box`.
void drawEmbossedText(QPainter& p, const QRectF& box, const QString& text, int pixels, QRgb face, QRgb shadow) {
  p.setFont(skinFont("Noto Sans", static_cast<float>(pixels) * 72.0f / 96.0f, true));
  p.setPen(colour(shadow));
  p.drawText(box.translated(0, 1), Qt::AlignCenter, text);
  p.setPen(colour(face));
  p.drawText(box, Qt::AlignCenter, text);
}

qreal sanitisedRatio(qreal dpr) {
  if (!std::isfinite(dpr) || dpr <= 0) return 1;
  return std::min<qreal>(dpr, 8);
}

QImage blankImage(const PictureInfo& info, qreal dpr, QRgb fill) {
  QImage image(static_cast<int>(std::lround(info.width * dpr)), static_cast<int>(std::lround(info.height * dpr)),
               QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(dpr);
  image.fill(QColor::fromRgba(fill));
  return image;
}

// ---- the background and the title strip -------------------------------

// The bevel lines stay whole device pixels, so that they are crisp at any ratio.
int bevelLine(qreal dpr) { return std::max(1, static_cast<int>(std::lround(dpr))); }

void paintBackground(QPainter& p, const QImage& image, qreal dpr) {
  const int line = bevelLine(dpr);
  const int w = image.width(), h = image.height();
  p.save();
  p.scale(1 / dpr, 1 / dpr);  // device pixels from here on
  // The image comes filled with the field; only the three rings are drawn.
  const QRgb rings[] = {kBevelOuter, kBevelMiddle, kBevelInner};
  for (int i = 0; i < 3; ++i) {
    const int at = i * line, across = w - 2 * at, down = h - 2 * at;
    const QColor c = colour(rings[i]);
    p.fillRect(at, at, across, line, c);
    p.fillRect(at, h - at - line, across, line, c);
    p.fillRect(at, at, line, down, c);
    p.fillRect(w - at - line, at, line, down, c);
  }
  for (const QPoint corner : {QPoint(0, 0), QPoint(w - line, 0), QPoint(0, h - line), QPoint(w - line, h - line)})
    p.fillRect(QRect(corner, QSize(line, line)), Qt::white);
  p.restore();
}

// The bar's outline in strip pixels: deep at the left end, a bulge that holds
// the update button and the lower arrow, plain beyond, and an end cap.
constexpr qreal kStepBottom = 40;
constexpr qreal kPlainBottom = 28;  // the caption buttons hang from this edge
constexpr qreal kBulgeBottom = 43;
constexpr qreal kBarEnd = 1998;

struct StripShapes {
  QPainterPath bar, bandLight, band, bandEdge;
};

// Traces the lower edge from the left end to the top of the end cap.
void traceLowerEdge(QPainterPath& edge) {
  edge.lineTo(84, kStepBottom);
  edge.cubicTo(92, kStepBottom, 90, kPlainBottom, 98, kPlainBottom);
  edge.lineTo(283, kPlainBottom);
  edge.cubicTo(293, kPlainBottom, 291, kBulgeBottom, 301, kBulgeBottom);
  edge.lineTo(442, kBulgeBottom);
  edge.cubicTo(452, kBulgeBottom, 450, kPlainBottom, 460, kPlainBottom);
  edge.lineTo(1976, kPlainBottom);
  edge.cubicTo(1990, kPlainBottom, kBarEnd, 20, kBarEnd, 8);
  edge.lineTo(kBarEnd, 0);
}

StripShapes buildStrip() {
  QPainterPath edge(QPointF(0, kStepBottom));
  traceLowerEdge(edge);
  StripShapes s;
  s.bar.moveTo(0, 0);
  s.bar.lineTo(0, kStepBottom);
  traceLowerEdge(s.bar);
  s.bar.closeSubpath();
  // The band is the inside of a wide stroke along the lower edge, so that it
  // keeps its thickness round the step and the bulge.
  const auto inner = [&](qreal depth) {
    QPainterPathStroker stroker;
    stroker.setWidth(2 * depth);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(edge).intersected(s.bar);
  };
  s.bandLight = inner(7);
  s.band = inner(6);
  s.bandEdge = inner(1.5);
  return s;
}

const StripShapes& stripShapes() {
  static const StripShapes shapes = buildStrip();
  return shapes;
}

// The strip in its own pixels; what the bar leaves free is the background's field.
void paintStrip(QPainter& p) {
  const StripShapes& s = stripShapes();
  p.setRenderHint(QPainter::Antialiasing);
  p.fillPath(s.bar, vertical(0, 22, {{0, 0xFFB4CBEF}, {0.55, 0xFFE6EFFC}, {1, 0xFFFFFFFF}}));
  p.fillRect(QRectF(0, 1, kBarEnd, 1), colour(0xB0FFFFFF));  // gloss along the top
  p.fillPath(s.bandLight, colour(0xFFB9D5FA));
  p.fillPath(s.band, vertical(20, 44, {{0, 0xFF6FA4F2}, {1, 0xFF3F7BE0}}));
  p.fillPath(s.bandEdge, colour(0xFF2F5FB4));
  p.fillRect(QRectF(0, 0, kBarEnd, 1), colour(0xFF8EA5CB));  // the window's top edge
}

void paintStripPicture(QPainter& p, const QImage& image, qreal dpr) {
  // The background's left bevel goes on below the deep left end of the bar.
  const int line = bevelLine(dpr);
  p.save();
  p.scale(1 / dpr, 1 / dpr);
  p.fillRect(0, 0, line, image.height(), colour(kBevelOuter));
  p.fillRect(line, 0, line, image.height(), colour(kBevelMiddle));
  p.fillRect(2 * line, 0, line, image.height(), colour(kBevelInner));
  p.restore();
  paintStrip(p);
}

// ---- pictures with a transparent colour --------------------------------

// What edge pixels are blended onto: the title strip where the picture lies
// on it at the window's default size, or a plain colour.
struct Matte {
  std::optional<QPointF> onStrip;
  QRgb plain = kField;
};

Matte stripAt(qreal x, qreal y) { return {QPointF(x, y), kField}; }
Matte plainMatte(QRgb rgb) { return {std::nullopt, rgb}; }

// Draws the shape antialiased, blends it onto the matte and then keeps a pixel
// only where the shape covers at least half of it, so that the result has one
// transparent colour and no half-transparent edge.
template <typename PaintShape>
QImage masked(const PictureInfo& info, qreal dpr, const Matte& matte, PaintShape&& paintShape) {
  QImage shape = blankImage(info, dpr, 0);
  {
    QPainter p(&shape);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintShape(p);
  }
  QImage out = blankImage(info, dpr, matte.plain);
  {
    QPainter p(&out);
    if (matte.onStrip) {
      p.save();
      p.translate(-*matte.onStrip);
      paintStrip(p);
      p.restore();
    }
    p.drawImage(QPointF(0, 0), shape);
  }
  for (int y = 0; y < out.height(); ++y) {
    const auto* from = reinterpret_cast<const QRgb*>(shape.constScanLine(y));
    auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x)
      if (qAlpha(from[x]) < 128) to[x] = 0;
  }
  return out;
}

// A glossy highlight over the upper part of a shape.
void gloss(QPainter& p, const QPainterPath& shape, qreal top, qreal bottom, int alpha) {
  p.save();
  p.setClipPath(shape, Qt::IntersectClip);
  QLinearGradient g(0, top, 0, bottom);
  g.setColorAt(0, QColor(255, 255, 255, alpha));
  g.setColorAt(1, QColor(255, 255, 255, alpha / 4));
  p.fillRect(QRectF(0, top, 4000, bottom - top), g);
  p.restore();
}

void paintCaptionButton(QPainter& p) {
  QPainterPath body;
  body.addRoundedRect(QRectF(0.5, 0.5, 15, 16), 3, 3);
  p.fillPath(body.translated(0, 1), colour(0xFF7188B3));  // drop shadow at the foot
  p.setPen(QPen(colour(kButtonEdge), 1));
  p.setBrush(vertical(0, 17, {{0, 0xFFFFFFFF}, {0.5, 0xFFDCE8FA}, {0.51, 0xFFC9DBF6}, {1, 0xFFAFC8EE}}));
  p.drawPath(body);
  QPainterPath shine;
  shine.addRoundedRect(QRectF(2, 1.5, 12, 6.5), 2, 2);
  p.fillPath(shine, QColor(255, 255, 255, 150));
}

void paintExit(QPainter& p, QRgb glyph) {
  paintCaptionButton(p);
  const auto cross = [&](qreal dy, const QColor& c) {
    p.setPen(QPen(c, 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(4.8, 5.3 + dy), QPointF(11.2, 11.7 + dy));
    p.drawLine(QPointF(11.2, 5.3 + dy), QPointF(4.8, 11.7 + dy));
  };
  cross(1, QColor(255, 255, 255, 200));
  cross(0, colour(glyph));
}

void paintMinimise(QPainter& p, bool hot) {
  paintCaptionButton(p);
  p.fillRect(QRectF(4, 12, 8, 1), QColor(255, 255, 255, 200));
  p.fillRect(QRectF(4, 10, 8, 2), colour(hot ? 0xFF8E4A26 : kSlate));
  if (hot) p.fillRect(QRectF(6, 5, 4, 3), colour(0xFF3A72D6));
}

void paintLogo(QPainter& p, bool hot) {
  const QPointF centre(8, 8);
  QRadialGradient silver(centre, 7.5, QPointF(5.5, 4.5));
  silver.setColorAt(0, Qt::white);
  silver.setColorAt(0.55, colour(hot ? 0xFFD3DDEC : 0xFFDADFE7));
  silver.setColorAt(1, colour(hot ? 0xFF8C9BB4 : 0xFF99A2B0));
  p.setPen(QPen(colour(0xFF6E7888), 1));
  p.setBrush(silver);
  p.drawEllipse(centre, 7, 7);
  // Two arrows from the middle out to opposite corners, with a white shadow
  // that lifts them off the silver.
  const auto arrows = [&](const QColor& c, qreal dy) {
    const QPointF tips[] = {QPointF(11.9, 4.1), QPointF(4.1, 11.9)};
    for (const QPointF tip : tips) {
      const QPointF d = (tip - centre) / std::hypot(tip.x() - centre.x(), tip.y() - centre.y());
      const QPointF n(-d.y(), d.x()), base = tip - d * 3.6, shift(0, dy);
      p.setPen(QPen(c, 1.7, Qt::SolidLine, Qt::FlatCap));
      p.drawLine(centre + shift, base + d * 0.6 + shift);
      p.setPen(Qt::NoPen);
      p.setBrush(c);
      p.drawPolygon(QPolygonF({tip + shift, base + n * 2.6 + shift, base - n * 2.6 + shift}));
    }
  };
  arrows(QColor(255, 255, 255, 170), 0.8);
  arrows(colour(hot ? 0xFF123C9E : 0xFF2F72DA), 0);
}

void paintOnTop(QPainter& p, bool on) {
  // Tall and round at the left, tapering to a tip low at the right that stops
  // short of the sizing pad's left arrow.
  QPainterPath tab(QPointF(0.5, 4));
  tab.quadTo(0.5, 0.5, 4, 0.5);
  tab.lineTo(27, 0.5);
  tab.cubicTo(37, 0.5, 44, 8, 47.5, 12.5);
  tab.quadTo(49.5, 16.5, 45, 16.5);
  tab.lineTo(4, 16.5);
  tab.quadTo(0.5, 16.5, 0.5, 13);
  tab.closeSubpath();
  p.setPen(QPen(colour(on ? 0xFF56657D : 0xFF1F4E9E), 1));
  p.setBrush(on ? vertical(0, 17, {{0, 0xFFD3DBE7}, {0.5, 0xFF9DABC2}, {0.51, 0xFF8595B0}, {1, 0xFF9AA8BF}})
                : vertical(0, 17, {{0, 0xFFA9CBFA}, {0.5, 0xFF4C8AE8}, {0.51, 0xFF2F69CF}, {1, 0xFF4C86E0}}));
  p.drawPath(tab);
  gloss(p, tab, 1, 8, 90);
  drawEmbossedText(p, QRectF(2, 0, 33, 16.5), QStringLiteral("on top"), 9, 0xFFFFFFFF, on ? 0xFF4A586E : 0xFF1B458F);
}

void paintPanelToggle(QPainter& p, bool vivid) {
  QPainterPath body;
  body.addRoundedRect(QRectF(0.5, 0.5, 19, 19), 4, 4);
  p.setPen(QPen(colour(vivid ? 0xFF16409A : 0xFF5E6E8C), 1));
  p.setBrush(vivid ? vertical(0, 20, {{0, 0xFFA3CCFF}, {0.5, 0xFF4A8CF0}, {0.51, 0xFF2D6BDA}, {1, 0xFF4B8AEA}})
                   : vertical(0, 20, {{0, 0xFFDCE3EE}, {0.5, 0xFFAAB8CD}, {0.51, 0xFF94A5BF}, {1, 0xFFA9B6CB}}));
  p.drawPath(body);
  gloss(p, body, 1, 9, 100);
  const QColor shadow = colour(vivid ? 0xFF1A4AA6 : 0xFF66758F);
  const auto arrow = [&](qreal y, bool right, const QColor& c) {
    const qreal tip = right ? 16 : 4, tail = right ? 4 : 16, s = right ? -1 : 1;
    p.setPen(QPen(c, 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(tail, y), QPointF(tip + s * 3, y));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(QPolygonF({QPointF(tip, y), QPointF(tip + s * 4, y - 3.5), QPointF(tip + s * 4, y + 3.5)}));
  };
  for (const auto& [dy, c] : {std::pair{1.0, shadow}, std::pair{0.0, QColor(Qt::white)}}) {
    arrow(6.5 + dy, true, c);
    arrow(13.5 + dy, false, c);
  }
}

void paintNamePlate(QPainter& p) {
  QPainterPath plate(QPointF(11, 0.5));
  plate.lineTo(174.5, 0.5);
  plate.quadTo(178.5, 0.5, 178.5, 4.5);
  plate.lineTo(178.5, 18.5);
  plate.quadTo(178.5, 22.5, 174.5, 22.5);
  plate.lineTo(0.5, 22.5);
  plate.closeSubpath();
  p.setPen(QPen(colour(0xFF7393C4), 1));
  p.setBrush(vertical(0, 23, {{0, 0xFFFFFFFF}, {0.45, 0xFFF1F6FD}, {1, 0xFFBCD1F1}}));
  p.drawPath(plate);
  p.setPen(QPen(QColor(255, 255, 255, 220), 1));
  p.drawLine(QPointF(11, 1.5), QPointF(174, 1.5));
}

void paintUpdate(QPainter& p, bool pressed) {
  // A boat: a straight deck, the hull curving in to a narrower keel.
  QPainterPath hull(QPointF(1.5, 0.5));
  hull.lineTo(117.5, 0.5);
  hull.quadTo(118.8, 0.5, 118.4, 2);
  hull.cubicTo(116, 14, 112, 21.5, 104, 21.5);
  hull.lineTo(15, 21.5);
  hull.cubicTo(7, 21.5, 3, 14, 0.6, 2);
  hull.quadTo(0.2, 0.5, 1.5, 0.5);
  hull.closeSubpath();
  p.setPen(QPen(colour(pressed ? 0xFF5A86CC : 0xFF1B4AA3), 1));
  p.setBrush(pressed ? vertical(0, 22, {{0, 0xFFDCEBFF}, {0.48, 0xFFA2C4F5}, {0.5, 0xFF86B0EE}, {1, 0xFFA6C7F4}})
                     : vertical(0, 22, {{0, 0xFFA8CFFF}, {0.48, 0xFF4D8DEC}, {0.5, 0xFF2A65D0}, {1, 0xFF4784E6}}));
  p.drawPath(hull);
  gloss(p, hull, 1, 10, pressed ? 70 : 110);
  drawEmbossedText(p, QRectF(0, 0, 119, 21), QStringLiteral("channel"), 12, 0xFFFFFFFF,
                   pressed ? 0xFF4F7BC4 : 0xFF163F8E);
}

enum class Direction { Up, Left, Right, Down };

void paintArrow(QPainter& p, Direction d, bool pressed) {
  // One triangle pointing up, turned about the centre; the light stays on top.
  const QPolygonF up({QPointF(5, 1.2), QPointF(9, 8.5), QPointF(1, 8.5)});
  const qreal turn = d == Direction::Up ? 0 : d == Direction::Right ? 90 : d == Direction::Down ? 180 : 270;
  const QTransform t = QTransform().translate(5, 5).rotate(turn).translate(-5, -5);
  p.setPen(QPen(colour(pressed ? 0xFF10B4DC : 0xFF2A62C8), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(pressed ? vertical(0, 10, {{0, 0xFFF2FEFF}, {1, 0xFF9FE8F7}})
                     : vertical(0, 10, {{0, 0xFFFFFFFF}, {1, 0xFFB7D0F5}}));
  p.drawPolygon(t.map(up));
}

void paintKnob(QPainter& p) {
  const QPointF centre(6.5, 6.5);
  QRadialGradient g(centre, 6, QPointF(5, 4.2));
  g.setColorAt(0, colour(0xFF9DADC4));
  g.setColorAt(0.6, colour(0xFF4F5F78));
  g.setColorAt(1, colour(0xFF2A3649));
  p.setPen(QPen(colour(0xFF1C2636), 1));
  p.setBrush(g);
  p.drawEllipse(centre, 5.5, 5.5);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 150));
  p.drawEllipse(QRectF(3.6, 2.4, 5.8, 3.2));
}

void paintKnobPressed(QPainter& p) {
  const QPointF centre(6.5, 6.5);
  p.setPen(QPen(colour(0xFF3BA9C8), 1));
  p.setBrush(vertical(0, 13, {{0, 0xFFE4FBFF}, {1, 0xFF93E2F3}}));
  p.drawEllipse(centre, 5.5, 5.5);
  p.setPen(Qt::NoPen);
  p.setBrush(vertical(2, 11, {{0, 0xFF2E9CC4}, {1, 0xFF1D7AA6}}));
  p.drawEllipse(centre, 3.9, 3.9);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(3.9, 5.8, 5.2, 1.4));
  p.drawRect(QRectF(5.8, 3.9, 1.4, 5.2));
}

// `scale` is device pixels per unit: the rim thins out at large sizes, where
// a rim one pixel wide at 16 x 16 would look heavy.
void paintOrb(QPainter& p, qreal scale) {
  const QPointF centre(8, 8);
  QPainterPath orb;
  orb.addEllipse(centre, 7.05, 7.05);
  QRadialGradient pink(centre, 7.5, QPointF(5.5, 4.8));
  pink.setColorAt(0, Qt::white);
  pink.setColorAt(0.35, colour(0xFFFCE4EE));
  pink.setColorAt(0.75, colour(0xFFF2A3C1));
  pink.setColorAt(1, colour(0xFFD4658F));
  p.setPen(QPen(colour(0xFFAE4470), 0.9 / std::sqrt(std::max<qreal>(scale, 1))));
  p.setBrush(pink);
  p.drawPath(orb);
  // Light thrown back up from below, inside the glass.
  QLinearGradient glow(0, 9, 0, 15);
  glow.setColorAt(0, QColor(255, 255, 255, 0));
  glow.setColorAt(1, QColor(255, 240, 246, 120));
  p.save();
  p.setClipPath(orb, Qt::IntersectClip);
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawEllipse(QRectF(3, 9, 10, 5.6));
  p.restore();
  QLinearGradient red(3, 3, 13, 13);
  red.setColorAt(0, colour(0xFFE62B40));
  red.setColorAt(1, colour(0xFFB80C22));
  p.setPen(QPen(QBrush(red), 2.3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(4.9, 11.1), QPointF(11.1, 4.9));
  QLinearGradient shine(0, 1.5, 0, 7.5);
  shine.setColorAt(0, QColor(255, 255, 255, 235));
  shine.setColorAt(1, QColor(255, 255, 255, 20));
  p.setPen(Qt::NoPen);
  p.setBrush(shine);
  p.drawEllipse(QRectF(3.4, 1.6, 9.2, 5.6));
}

// ---- opaque tiles -----------------------------------------------------

// A black tile whose play triangle stays inside the part the box shows.
QImage playTile(const PictureInfo& info, qreal dpr, const QRectF& shown, QRgb light, QRgb deep) {
  QImage image = blankImage(info, dpr, 0xFF000000);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c = shown.center();
  const QPolygonF triangle({c + QPointF(-3.2, -4.5), c + QPointF(4.6, 0), c + QPointF(-3.2, 4.5)});
  p.setPen(Qt::NoPen);
  p.setBrush(vertical(c.y() - 4.5, c.y() + 4.5, {{0, light}, {1, deep}}));
  p.drawPolygon(triangle);
  return image;
}

QImage drawOpaque(const PictureInfo& info, qreal dpr, void (*paint)(QPainter&, const QImage&, qreal)) {
  QImage image = blankImage(info, dpr, kField);
  QPainter p(&image);
  paint(p, image, dpr);
  return image;
}

// The element that shows the picture, as the layout places it at the default size.
const DefaultPlace* placeOf(Picture id) {
  for (const DefaultPlace& place : kDefaultPlaces)
    if (place.picture == id) return &place;
  return nullptr;
}

// A picture whose element lies on the title strip at the default window size
// has its edges blended onto the strip at that place, in pixels.
Matte matteFor(Picture id) {
  const DefaultPlace* strip = placeOf(Picture::TitleStrip);
  const DefaultPlace* place = placeOf(id);
  if (strip && place && place->index < strip->index && place->left >= strip->left &&
      place->left < strip->left + strip->width && place->top >= strip->top && place->top < strip->top + strip->height)
    return stripAt((place->left - strip->left) / kTwipsPerPixel, (place->top - strip->top) / kTwipsPerPixel);
  // The name plate and the panel toggle lie over the player's picture; the
  // icon over any task bar: their edges go to their own outline colours.
  switch (id) {
    case Picture::NamePlate:
      return plainMatte(0xFF7393C4);
    case Picture::PanelShow:
      return plainMatte(0xFF5E6E8C);
    case Picture::PanelHide:
      return plainMatte(0xFF16409A);
    default:
      return plainMatte(0xFFAE4470);
  }
}

}  // namespace

QFont skinFont(std::string_view family, float points, bool bold) {
  // No family is the desktop's own face: an empty name would match whatever
  // fontconfig sorts first, which here is a serif.
  QFont f(family.empty() ? QGuiApplication::font().family()
                         : QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size())));
  f.setStyleHint(QFont::SansSerif);
  f.setFamilies({f.family(), QStringLiteral("Noto Sans"), QStringLiteral("Loma"), QStringLiteral("Noto Sans Thai"),
                 QStringLiteral("sans-serif")});
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 96.0f / 72.0f))));
  f.setBold(bold);
  return f;
}

QImage drawPicture(Picture id, qreal devicePixelRatio) {
  const auto index = static_cast<std::size_t>(id);
  if (id == Picture::None || index >= kPictures.size()) return {};
  const PictureInfo& info = kPictures[index];
  const qreal dpr = sanitisedRatio(devicePixelRatio);
  const Matte matte = matteFor(id);
  const auto shaped = [&](auto&& paint) { return masked(info, dpr, matte, paint); };

  switch (id) {
    case Picture::None:
      return {};
    case Picture::Background:
      return drawOpaque(info, dpr, paintBackground);
    case Picture::TitleStrip:
      return drawOpaque(info, dpr, paintStripPicture);
    case Picture::Icon:
      return shaped([dpr](QPainter& p) { paintOrb(p, dpr); });
    case Picture::ExitNormal:
      return shaped([](QPainter& p) { paintExit(p, kSlate); });
    case Picture::ExitHot:
      return shaped([](QPainter& p) { paintExit(p, kRust); });
    case Picture::MinimiseNormal:
      return shaped([](QPainter& p) { paintMinimise(p, false); });
    case Picture::MinimiseHot:
      return shaped([](QPainter& p) { paintMinimise(p, true); });
    case Picture::LogoNormal:
      return shaped([](QPainter& p) { paintLogo(p, false); });
    case Picture::LogoHot:
      return shaped([](QPainter& p) { paintLogo(p, true); });
    case Picture::OnTopOff:
      return shaped([](QPainter& p) { paintOnTop(p, false); });
    case Picture::OnTopOn:
      return shaped([](QPainter& p) { paintOnTop(p, true); });
    case Picture::PanelShow:
      return shaped([](QPainter& p) { paintPanelToggle(p, false); });
    case Picture::PanelHide:
      return shaped([](QPainter& p) { paintPanelToggle(p, true); });
    case Picture::NamePlate:
      return shaped(paintNamePlate);
    case Picture::UpdateNormal:
      return shaped([](QPainter& p) { paintUpdate(p, false); });
    case Picture::UpdatePressed:
      return shaped([](QPainter& p) { paintUpdate(p, true); });
    case Picture::ArrowUp:
      return shaped([](QPainter& p) { paintArrow(p, Direction::Up, false); });
    case Picture::ArrowLeft:
      return shaped([](QPainter& p) { paintArrow(p, Direction::Left, false); });
    case Picture::ArrowRight:
      return shaped([](QPainter& p) { paintArrow(p, Direction::Right, false); });
    case Picture::ArrowDown:
      return shaped([](QPainter& p) { paintArrow(p, Direction::Down, false); });
    case Picture::ArrowUpPressed:
      return shaped([](QPainter& p) { paintArrow(p, Direction::Up, true); });
    case Picture::ArrowLeftPressed:
      return shaped([](QPainter& p) { paintArrow(p, Direction::Left, true); });
    case Picture::ArrowRightPressed:
      return shaped([](QPainter& p) { paintArrow(p, Direction::Right, true); });
    case Picture::ArrowDownPressed:
      return shaped([](QPainter& p) { paintArrow(p, Direction::Down, true); });
    case Picture::Knob:
      return shaped(paintKnob);
    case Picture::KnobPressed:
      return shaped(paintKnobPressed);
    // The address toggle shows its left 25 x 17 pixels, the play button the
    // top-left 23 x 15 inside its border.
    case Picture::AddressToggle:
      return playTile(info, dpr, QRectF(0, 0, 25, 17), 0xFFE4FF6A, 0xFF9CCB12);
    case Picture::PlayButton:
      return playTile(info, dpr, QRectF(0, 0, 23, 15), 0xFF8DF59B, 0xFF1FB33E);
  }
  return {};
}

QImage drawIcon(int pixels) {
  if (pixels < 1) return {};
  pixels = std::min(pixels, 1024);
  QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(pixels / 16.0, pixels / 16.0);
  paintOrb(p, pixels / 16.0);
  return image;
}

std::vector<QImage> iconImages() {
  std::vector<QImage> images;
  for (const int size : kIconSizes) images.push_back(drawIcon(size));
  return images;
}

}  // namespace tv
