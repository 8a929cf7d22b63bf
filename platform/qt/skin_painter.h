// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Paints the windowless elements, the picture boxes and the player from the
// window model, bottom-most first, so that what lies higher in the stacking
// order covers what lies below.
#pragma once

#include <QFont>
#include <QImage>
#include <QStaticText>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "model/form.h"
#include "skin/pictures.h"

class QPainter;

namespace tv {

class SkinPainter {
 public:
  // Draws the pictures for the screen's device pixel ratio.
  explicit SkinPainter(qreal devicePixelRatio);

  // `hosted` paints a hosted component's element (the player) in its rectangle.
  void paint(QPainter& p, const Form& form, const QRect& dirty,
             const std::function<void(QPainter&, const Element&, const QRect&)>& hosted) const;

  const QImage& picture(Picture id) const { return pictures_[static_cast<std::size_t>(id)]; }

 private:
  void paintElement(QPainter& p, const Element& e, const QRect& r) const;
  bool opaque(const Element& e, const QRect& r) const;
  // `id` scaled to `size` (logical pixels) on a screen of `dpr`, from the few sizes last drawn.
  const QImage& stretched(Picture id, QSize size, qreal dpr) const;

  std::array<QImage, kPictures.size()> pictures_;
  QFont labelFont_;
  // The label's text as last drawn: the label lies over the player and is
  // drawn again with every video frame.
  struct Shown {
    std::string prefix;
    std::size_t size = 0;
    QSize box;
    qreal dpr = 0;
    QString text;
    qreal lift = 0;       // pixels the text is drawn higher, so that nothing below its line is cut off
    QStaticText laidOut;  // the text shaped once, not again for every frame
  };
  mutable Shown label_;
  struct Stretched {
    Picture id;
    QSize size;
    qreal dpr;
    QImage image;
  };
  static constexpr std::size_t kStretchedKept = 4;
  mutable std::vector<Stretched> stretched_;  // oldest first
};

// How much higher a one-line text drawn at the top of a box of this size (in
// pixels, on a screen of `dpr`) must go so that no pixel of it falls below
// the box, as far as the room above its highest pixel allows: Thai vowels and
// tails below the line can reach past a box sized for Latin. 0 when it fits.
qreal liftToFit(const QString& text, const QFont& font, QSize box, qreal dpr);

}  // namespace tv
