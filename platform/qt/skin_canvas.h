// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The skin as the window draws it: which parts changed since they were last
// drawn (so that an event repaints only those), the keyboard focus ring, the
// paint itself, and where the elements above the player begin to cover its
// control strip.
#pragma once

#include <QRect>
#include <QRegion>
#include <functional>
#include <string>
#include <vector>

#include "platform/qt/skin_painter.h"

class QPainter;

namespace tv {

class Form;
struct Element;

class SkinCanvas {
 public:
  // Draws `form`; `player` is the element the window's player is painted in.
  SkinCanvas(const Form& form, const Element& player, qreal devicePixelRatio);

  // What of the window must be drawn again since the last call: the old and
  // the new place of every element whose look changed.
  QRegion changed();
  // Moves the focus ring to `ring` (empty: none); returns what must be drawn again.
  QRegion moveRing(const QRect& ring);
  // Draws what lies in `dirty`, the player's element through `player`, and the ring.
  void paint(QPainter& p, const QRect& dirty, const std::function<void(QPainter&, const QRect&)>& player) const;
  // Where, from the player's left edge in pixels, the first element above the
  // player that lies over its strip begins; the player's width when none does.
  int stripCoveredFrom() const;

 private:
  // What of an element shows on screen, as last drawn. Of a caption only the
  // part that can show is kept: comparing it costs the same whatever its length.
  struct Look {
    QRect rect;
    bool visible = false;
    bool stretch = false;
    std::string caption;
    std::size_t captionSize = 0;
    bool operator==(const Look&) const = default;
  };

  const Form& form_;
  const Element& player_;
  SkinPainter painter_;
  std::vector<Look> looks_;
  QRect ring_;
};

}  // namespace tv
