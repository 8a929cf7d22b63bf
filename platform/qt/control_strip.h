// The player's control strip: its layout inside the player's area, hit
// testing and drawing. No state of its own; the player component owns what
// is shown and what a click does. Coordinates are logical pixels relative to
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
  QRect video;      // above the strip; where the picture goes
  QRect strip;      // the whole strip along the bottom
  QRect playPause, stop, mute, volume;
  QRect position;   // empty when the stream cannot seek
  QRect status;
};

enum class StripPart { None, PlayPause, Stop, Mute, Volume, Position };

struct StripView {
  bool showPause = false;               // the play/pause button shows "pause"
  bool muted = false;
  int volume = 50;                      // 0..100
  std::optional<double> position;       // 0..1; no value: no position bar
  QString status;
};

// Everything essential lies left of `area.width() - kNamePlateWidth`: the
// window's name plate covers the strip's right end.
inline constexpr int kStripHeight = 24;
inline constexpr int kNamePlateWidth = 210;

StripLayout layoutStrip(QSize area, bool withPosition);
StripPart partAt(const StripLayout& layout, QPointF pos);
// Where x falls along a slider track, clamped to 0..1.
double fractionAt(const QRect& track, double x);
// Draws the strip with the area's top-left at the painter's current origin.
void paintStrip(QPainter& painter, const StripLayout& layout, const StripView& view);

}  // namespace tv
