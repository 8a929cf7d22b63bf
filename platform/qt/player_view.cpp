// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "platform/qt/player_view.h"

#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/qt/gl_yuv_converter.h"
#include "platform/qt/opaque_blit.h"
#include "playback/video/picture_path.h"
#include "support/timing/timing.h"

namespace tv {

// Draws the player's latest frame and its control strip into an area, and turns pointer and key
// input into calls on the Player. Painting and the pointer methods each work out the geometry
// afresh through layout(), so a hit matches what is drawn only if the caller passes the same area
// size to both. A press leaves behind the part and the point that the later move, release and
// double-click rely on. Full screen is only requested here, through onFullScreen; the view's own
// flag changes when its owner calls setFullScreen().
PlayerView::PlayerView(Player& player, StripPlacement placement) : player_(player), placement_(placement) {}

PlayerView::~PlayerView() = default;

// At the first picture rather than at start: making a context costs the
// window's first paint some tens of milliseconds. Forced to the CPU, no
// context is made at all.
void PlayerView::choosePath() {
  // Set before the attempt, so a context that can't be made is not tried again for each frame.
  pathChosen_ = true;
  const QByteArray forced = qgetenv("TELVANE_PICTURE_PATH");
  if (forced != "cpu") gpu_ = GlYuvConverter::create();
  const std::string renderer = gpu_ ? gpu_->renderer() : std::string();
  // With no converter the renderer name is empty. The view of the forced text points into
  // `forced`, which outlives the call.
  if (choosePicturePath(renderer, std::string_view(forced.constData(), std::size_t(forced.size()))) == PicturePath::Cpu)
    gpu_.reset();
  timingPoint(gpu_ ? "picture-path-gpu" : "picture-path-cpu");
}

StripLayout PlayerView::layout(QSize area) const {
  return layoutStrip(area, player_.hasPositionBar(), coveredFrom_, placement_);
}

QRect PlayerView::videoArea(QSize area) const { return layout(area).video; }

StripView PlayerView::stripView() const {
  StripView view;
  view.showPause = player_.showsPause();
  view.muted = player_.muted();
  view.volume = player_.volume();
  view.fullScreen = fullScreen_;
  // While the thumb is dragged it follows the pointer, not playback; a negative dragFraction_
  // means no drag.
  if (player_.hasPositionBar()) view.position = dragFraction_ >= 0 ? dragFraction_ : player_.position();
  view.status = QString::fromStdString(player_.statusText());
  return view;
}

// Where the latest frame goes inside `video`, at its picture's shape; empty without one.
QRect PlayerView::fitted(const QRect& video, const PlayerFrame& frame) const {
  const QSize picture = frame.picture ? QSize(frame.width, frame.height) : QSize();
  if (picture.isEmpty() || video.isEmpty()) return {};
  // A 1920x1080 picture in a 640x480 area becomes 640x360, and the 120 spare lines put its top 60
  // below the area's top.
  const QSize size = picture.scaled(video.size(), Qt::KeepAspectRatio);
  return {video.left() + (video.width() - size.width()) / 2, video.top() + (video.height() - size.height()) / 2,
          size.width(), size.height()};
}

QRect PlayerView::pictureArea(QSize area) const { return fitted(videoArea(area), player_.latestFrame()); }

// The frame is scaled and converted once per new frame or new size, to the
// device pixels it covers, and drawn 1:1.
void PlayerView::paint(QPainter& painter, const QRect& area) {
  const StripLayout l = layout(area.size());
  painter.save();
  painter.setClipRect(area, Qt::IntersectClip);
  painter.translate(area.topLeft());
  const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  const PlayerFrame latest = player_.latestFrame();
  const DecodedPicture* frame = latest.picture.get();
  const QRect target = fitted(l.video, latest);
  // Only the bars beside the picture need black; the picture covers the rest.
  for (const QRect& bar : QRegion(l.video) - QRegion(target)) painter.fillRect(bar, Qt::black);
  if (frame && !target.isEmpty()) {
    // 640x360 logical pixels at a ratio of 1.5 need an image of 960x540.
    const QSize pixels = (QSizeF(target.size()) * dpr).toSize();
    // A repaint with the same serial and pixel size, such as one for the strip, reuses the
    // converted image.
    if (frame->serial != shownSerial_ || shown_.size() != pixels) {
      if (shown_.size() != pixels) shown_ = QImage(pixels, QImage::Format_RGB32);
      if (!pathChosen_) choosePath();
      const YuvColour colour = latest.colour;
      bool converted = false;
      if (gpu_) {
        converted = gpu_->toRgb32(frame->planes, colour, shown_.bits(), int(shown_.bytesPerLine()), pixels.width(),
                                  pixels.height());
        // pathChosen_ stays true, so the GPU is not tried again later.
        if (!converted) gpu_.reset();  // the CPU's way from now on
      }
      // Also catches the frame the GPU has just failed on, so that it is still shown.
      if (!converted)
        converted = scaler_.toRgb32(frame->planes, colour, shown_.bits(), int(shown_.bytesPerLine()), pixels.width(),
                                    pixels.height());
      // The serial is recorded only for a frame that was converted; otherwise black replaces
      // whatever the buffer held.
      if (converted)
        shownSerial_ = frame->serial;
      else
        shown_.fill(Qt::black);
      shown_.setDevicePixelRatio(dpr);
    }
    // drawImage() is the fallback for when the direct blit declines.
    if (!blitOpaque(painter, target.topLeft(), shown_)) painter.drawImage(target.topLeft(), shown_);
    timingPoint("frame-drawn");
  }
  // The strip changes far less often than the window repaints the player (on
  // every resize step, for one): it is drawn into an image when what it shows changes.
  if (!l.strip.isEmpty()) painter.drawImage(l.strip.topLeft(), strip(l, dpr));
  painter.restore();
}

// The reference points into strips_, so it holds only until the next call that changes the cache.
// All kept entries share one StripView, which is why comparing the newest is enough.
const QImage& PlayerView::strip(const StripLayout& l, qreal dpr) {
  const StripView view = stripView();
  // What it shows changed: the strips drawn at other sizes show the old state.
  if (!strips_.empty() && !(strips_.back().view == view)) strips_.clear();
  for (const DrawnStrip& s : strips_)
    if (s.layout == l && s.dpr == dpr) return s.image;
  QImage image((QSizeF(l.strip.size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(dpr);
  // A new QImage's pixels are uninitialised, and the strip may lie over the picture, which must
  // show through where nothing is painted.
  image.fill(Qt::transparent);
  {
    // The inner scope ends this painter before the image is moved into the cache.
    QPainter sp(&image);
    // The layout is in the area's coordinates; this brings the strip's corner to the image's
    // origin.
    sp.translate(-l.strip.topLeft());
    paintStrip(sp, l, view);
  }
  // Evicts the entry drawn longest ago; a cache hit does not renew an entry's place.
  if (strips_.size() == kStripsKept) strips_.erase(strips_.begin());
  strips_.push_back({l, dpr, view, std::move(image)});
  return strips_.back().image;
}

void PlayerView::volumeAt(const StripLayout& l, double x) {
  // A fraction of 0.374 gives volume 37.
  player_.setVolume(static_cast<int>(std::lround(fractionAt(l.volume, x) * 100)));
}

// Volume takes effect at once, the position bar only moves its thumb, and the buttons wait for
// release().
void PlayerView::press(QPointF pos, QSize area) {
  const StripLayout l = layout(area);
  pressed_ = partAt(l, pos);
  pressedAt_ = pos;
  if (pressed_ == StripPart::Volume) volumeAt(l, pos.x());
  if (pressed_ == StripPart::Position) {
    dragFraction_ = fractionAt(l.position, pos.x());
    if (onChanged) onChanged();
  }
}

void PlayerView::move(QPointF pos, QSize area, bool buttonHeld) {
  if (!buttonHeld) return;
  const StripLayout l = layout(area);
  // The part pressed decides, not the one under the pointer, so a drag goes on after leaving the
  // slider.
  if (pressed_ == StripPart::Volume) volumeAt(l, pos.x());
  if (pressed_ == StripPart::Position && !l.position.isEmpty()) {
    dragFraction_ = fractionAt(l.position, pos.x());
    if (onChanged) onChanged();
  }
}

void PlayerView::release(QPointF pos, QSize area) {
  const StripLayout l = layout(area);
  // Cleared up front, so every way out leaves no press pending.
  const StripPart pressed = std::exchange(pressed_, StripPart::None);
  if (pressed == StripPart::Position) {
    // The only seek of a drag; the bar may have gone since the press, and then the drag just ends.
    if (!l.position.isEmpty()) player_.seek(fractionAt(l.position, pos.x()));
    dragFraction_ = -1;
    if (onChanged) onChanged();
    return;
  }
  // Volume was already applied by press() and move().
  if (pressed != StripPart::None && pressed != StripPart::Volume && partAt(l, pos) == pressed) click(pressed);
}

void PlayerView::doubleClick(QSize area) {
  const StripLayout l = layout(area);
  // The double-click brings no position of its own, so the last press stands in. The strip is
  // excluded because it can overlap the video.
  const QPoint at = pressedAt_.toPoint();
  if (l.video.contains(at) && !l.strip.contains(at) && onFullScreen) onFullScreen(!fullScreen_);
}

QString PlayerView::toolTipAt(QPointF pos, QSize area) const {
  const StripLayout l = layout(area);
  if (l.status.isEmpty() || !l.status.contains(pos.toPoint())) return {};
  return QString::fromStdString(player_.statusText());
}

void PlayerView::click(StripPart part) {
  switch (part) {
    case StripPart::PlayPause:
      player_.togglePause();
      break;
    case StripPart::Stop:
      player_.stop();
      break;
    case StripPart::Mute:
      player_.setMuted(!player_.muted());
      break;
    case StripPart::FullScreen:
      if (onFullScreen) onFullScreen(!fullScreen_);
      break;
    default:
      break;
  }
}

bool PlayerView::key(PlayerKey key) {
  switch (key) {
    case PlayerKey::TogglePause:
      player_.togglePause();
      return true;
    case PlayerKey::Stop:
      player_.stop();
      return true;
    case PlayerKey::ToggleMute:
      player_.setMuted(!player_.muted());
      return true;
    case PlayerKey::VolumeUp:
      player_.setVolume(player_.volume() + kVolumeStep);
      return true;
    case PlayerKey::VolumeDown:
      player_.setVolume(player_.volume() - kVolumeStep);
      return true;
    case PlayerKey::ToggleFullScreen:
      // The key counts as handled even when no handler is set.
      if (onFullScreen) onFullScreen(!fullScreen_);
      return true;
    case PlayerKey::LeaveFullScreen:
      if (!fullScreen_) return false;
      if (onFullScreen) onFullScreen(false);
      return true;
  }
  return false;
}

}  // namespace tv
