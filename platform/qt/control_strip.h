// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The player's control strip: its layout inside the player's area, hit
// testing and drawing. No state of its own; the player's view owns what is
// shown and what a click does. Coordinates are logical pixels relative to
// the player's area.
#pragma once

#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

class QPainter;

namespace tv {

struct StripLayout {
  QRect video;  // where the picture goes
  QRect strip;  // the whole strip along the bottom; empty while hidden
  QRect playPause, stop, mute, volume, fullScreen;
  QRect position;  // empty when the stream cannot seek
  QRect status;
  bool operator==(const StripLayout&) const = default;
};

enum class StripPart { None, PlayPause, Stop, Mute, Volume, FullScreen, Position };

// Below: the strip takes the bottom of the area and the picture the rest (the
// skin window). Over: the picture takes the whole area and the strip lies over
// its bottom (full screen). Hidden: the picture alone.
enum class StripPlacement { Below, Over, Hidden };

struct StripView {
  bool showPause = false;  // the play/pause button shows "pause"
  bool muted = false;
  int volume = 50;                 // 0..100
  bool fullScreen = false;         // the full-screen button shows "leave"
  std::optional<double> position;  // 0..1; no value: no position bar
  QString status;
  bool operator==(const StripView&) const = default;
};

inline constexpr int kStripHeight = 24;

// `coveredFrom`: where, from the area's left, something above the player
// covers the strip (the skin's name plate); the status and the position bar
// end before it. The buttons keep their places at the strip's left end.
StripLayout layoutStrip(QSize area, bool withPosition, int coveredFrom, StripPlacement placement);
StripPart partAt(const StripLayout& layout, QPointF pos);
// Where x falls along a slider track, clamped to 0..1.
double fractionAt(const QRect& track, double x);
// Draws the strip with the area's top-left at the painter's current origin.
void paintStrip(QPainter& painter, const StripLayout& layout, const StripView& view);
// The status as the strip draws it into `width` pixels: elided at the right.
QString shownStatus(const QString& status, int width);

}  // namespace tv
