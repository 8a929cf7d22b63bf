#include "platform/qt/player_view.h"

#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/qt/timing.h"
#include "playback/player/player_component.h"

namespace tv {

PlayerView::PlayerView(PlayerComponent& player, StripPlacement placement) : player_(player), placement_(placement) {}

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
  if (player_.hasPositionBar()) view.position = dragFraction_ >= 0 ? dragFraction_ : player_.position();
  view.status = player_.statusText();
  return view;
}

void PlayerView::paint(QPainter& painter, const QRect& area) {
  const StripLayout l = layout(area.size());
  painter.save();
  painter.setClipRect(area, Qt::IntersectClip);
  painter.translate(area.topLeft());
  const QImage frame = player_.latestFrame();
  const QSize picture = player_.pictureSize();
  if (frame.isNull() || picture.isEmpty() || l.video.isEmpty()) painter.fillRect(l.video, Qt::black);
  if (!frame.isNull() && !picture.isEmpty() && !l.video.isEmpty()) {
    const QSize fitted = picture.scaled(l.video.size(), Qt::KeepAspectRatio);
    const QRect target(l.video.left() + (l.video.width() - fitted.width()) / 2,
                       l.video.top() + (l.video.height() - fitted.height()) / 2, fitted.width(), fitted.height());
    // Only the bars beside the picture need black; the picture covers the rest.
    const QRegion bars = QRegion(l.video) - QRegion(target);
    for (const QRect& bar : bars) painter.fillRect(bar, Qt::black);
    // Unsmoothed scaling is the cheapest path and looks the same at video rates.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, frame);
    timingPoint("frame-drawn");
  }
  // The strip changes far less often than the window repaints the player (on
  // every resize step, for one): it is drawn into an image when what it shows changes.
  if (!l.strip.isEmpty()) {
    const StripView view = stripView();
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const bool same =
        !strip_.isNull() && stripRect_ == l.strip && strip_.devicePixelRatio() == dpr && stripDrawn_ == view;
    if (!same) {
      strip_ = QImage((QSizeF(l.strip.size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
      strip_.setDevicePixelRatio(dpr);
      strip_.fill(Qt::transparent);
      QPainter sp(&strip_);
      sp.translate(-l.strip.topLeft());
      paintStrip(sp, l, view);
      stripRect_ = l.strip;
      stripDrawn_ = view;
    }
    painter.drawImage(l.strip.topLeft(), strip_);
  }
  painter.restore();
}

void PlayerView::volumeAt(const StripLayout& l, double x) {
  player_.setVolume(static_cast<int>(std::lround(fractionAt(l.volume, x) * 100)));
}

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
  if (pressed_ == StripPart::Volume) volumeAt(l, pos.x());
  if (pressed_ == StripPart::Position && !l.position.isEmpty()) {
    dragFraction_ = fractionAt(l.position, pos.x());
    if (onChanged) onChanged();
  }
}

void PlayerView::release(QPointF pos, QSize area) {
  const StripLayout l = layout(area);
  const StripPart pressed = std::exchange(pressed_, StripPart::None);
  if (pressed == StripPart::Position) {
    if (!l.position.isEmpty()) player_.seek(fractionAt(l.position, pos.x()));
    dragFraction_ = -1;
    if (onChanged) onChanged();
    return;
  }
  if (pressed != StripPart::None && pressed != StripPart::Volume && partAt(l, pos) == pressed) click(pressed);
}

void PlayerView::doubleClick(QSize area) {
  const StripLayout l = layout(area);
  const QPoint at = pressedAt_.toPoint();
  if (l.video.contains(at) && !l.strip.contains(at) && onFullScreen) onFullScreen(!fullScreen_);
}

QString PlayerView::toolTipAt(QPointF pos, QSize area) const {
  const StripLayout l = layout(area);
  if (l.status.isEmpty() || !l.status.contains(pos.toPoint())) return {};
  return player_.statusText();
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
