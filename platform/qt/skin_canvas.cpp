// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "platform/qt/skin_canvas.h"

#include <QPainter>
#include <algorithm>

#include "model/form.h"
#include "platform/qt/control_strip.h"
#include "platform/qt/twips.h"
#include "support/display_text/display_text.h"

namespace tv {

SkinCanvas::SkinCanvas(const Form& form, const Element& player, qreal devicePixelRatio)
    : form_(form), player_(player), painter_(devicePixelRatio) {}

// Only what a handler changed is drawn again: a pointer move that swaps one
// button's look repaints that button, not the window.
QRegion SkinCanvas::changed() {
  const auto& elements = form_.elements();
  looks_.resize(elements.size());
  QRegion dirty;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const Element& e = elements[i];
    Look now{pixelRect(e), e.Visible, e.Stretch, std::string(shownBytes(e.Caption)), e.Caption.size()};
    if (now == looks_[i]) continue;
    dirty += looks_[i].rect;
    dirty += now.rect;
    looks_[i] = std::move(now);
  }
  return dirty;
}

QRegion SkinCanvas::moveRing(const QRect& ring) {
  if (ring == ring_) return {};
  QRegion dirty = QRegion(ring_) + ring;
  ring_ = ring;
  return dirty;
}

void SkinCanvas::paint(QPainter& p, const QRect& dirty,
                       const std::function<void(QPainter&, const QRect&)>& player) const {
  painter_.paint(p, form_, dirty, [this, &player](QPainter& painter, const Element& el, const QRect& r) {
    if (&el == &player_) player(painter, r);
  });
  // Just outside the element, so that a native one shows it too.
  if (!ring_.isEmpty() && ring_.intersects(dirty)) {
    p.setPen(QPen(QColor(0xFF, 0xD2, 0x4A), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(ring_).adjusted(1, 1, -1, -1));
  }
}

// The name plate at the default size, the channel panel where it overlaps
// the player: the status ends before it.
int SkinCanvas::stripCoveredFrom() const {
  const QRect player = pixelRect(player_);
  const QRect strip(player.left(), player.bottom() + 1 - kStripHeight, player.width(), kStripHeight);
  int from = player.width();
  for (const Element& e : form_.elements()) {
    if (&e == &player_) break;  // the rest lies below the player
    if (!e.Visible || !e.onScreen) continue;
    const QRect r = pixelRect(e);
    if (r.intersects(strip) && r.left() > player.left()) from = std::min(from, r.left() - player.left());
  }
  return from;
}

}  // namespace tv
