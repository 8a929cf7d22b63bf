// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The player as a window shows it: the picture fitted into the player's area
// with black around it, the control strip, the strip's pointer input and the
// player's keys. What plays is the one Player; every window that
// shows it (the skin window, the full-screen window) has a view of its own,
// which keeps what it last drew at its own size.
//
// Threads: the UI thread only.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "model/player.h"
#include "platform/qt/control_strip.h"
#include "platform/qt/player_keys.h"
#include "playback/video/yuv_scale.h"

class QPainter;

namespace tv {

class GlYuvConverter;
class Player;

class PlayerView {
 public:
  PlayerView(Player& player, StripPlacement placement);
  ~PlayerView();

  // Whether the pictures are scaled and converted on the GPU: chosen at the
  // first picture, from OpenGL's renderer (hardware: yes; a software
  // rasterizer: no) unless TELVANE_PICTURE_PATH says "gpu" or "cpu" (tests).
  bool drawsOnGpu() const { return gpu_ != nullptr; }

  // Where the strip goes (full screen hides and shows it over the picture).
  void setPlacement(StripPlacement placement) { placement_ = placement; }
  StripPlacement placement() const { return placement_; }
  // Where, from the area's left, something above the player covers its strip
  // (the skin's name plate): the status ends there. A large value: nothing does.
  void setCoveredFrom(int x) { coveredFrom_ = x; }
  // Whether the player fills the screen now: the strip's button and Esc leave it.
  void setFullScreen(bool on) { fullScreen_ = on; }

  // Draws the picture and the strip into `area`, logical pixels.
  void paint(QPainter& painter, const QRect& area);
  // Where the picture goes inside an area of this size.
  QRect videoArea(QSize area) const;
  // The part of videoArea() the current frame covers, what a new frame
  // repaints; empty without one.
  QRect pictureArea(QSize area) const;
  StripLayout layout(QSize area) const;

  // Pointer input, relative to the area's top-left, logical pixels. A press
  // starts a click (acted on at the release over the same control) or a
  // slider drag.
  void press(QPointF pos, QSize area);
  void move(QPointF pos, QSize area, bool buttonHeld);
  void release(QPointF pos, QSize area);
  // A double-click, which follows its press: on the picture it toggles full screen.
  void doubleClick(QSize area);
  // The whole status, as a tooltip, over the status; empty elsewhere.
  QString toolTipAt(QPointF pos, QSize area) const;

  // Acts on one of the player's keys; false when it means nothing now (Esc
  // outside full screen), so that the key goes on to the window.
  bool key(PlayerKey key);

  // The view asks to leave or enter full screen.
  std::function<void(bool on)> onFullScreen;
  // What the view shows changed without the player changing (a slider drag).
  std::function<void()> onChanged;

 private:
  StripView stripView() const;
  QRect fitted(const QRect& video, const PlayerFrame& frame) const;
  void click(StripPart part);
  void volumeAt(const StripLayout& layout, double x);

  Player& player_;
  StripPlacement placement_;
  void choosePath();

  YuvScaler scaler_;
  std::unique_ptr<GlYuvConverter> gpu_;
  bool pathChosen_ = false;
  QImage shown_;                   // the latest frame as last drawn, in device pixels
  std::uint64_t shownSerial_ = 0;  // which frame that was
  int coveredFrom_ = 1 << 20;
  bool fullScreen_ = false;
  // The control strip as last drawn at the last few sizes, oldest first: a
  // sizing step that comes back to a size draws no strip.
  struct DrawnStrip {
    StripLayout layout;
    qreal dpr;
    StripView view;
    QImage image;
  };
  static constexpr std::size_t kStripsKept = 4;
  std::vector<DrawnStrip> strips_;
  const QImage& strip(const StripLayout& layout, qreal dpr);
  StripPart pressed_ = StripPart::None;
  QPointF pressedAt_;
  double dragFraction_ = -1;  // position bar thumb while dragged
};

}  // namespace tv
