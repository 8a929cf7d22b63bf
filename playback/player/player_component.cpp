#include "playback/player/player_component.h"

#include "playback/player/control_strip.h"
#include "playback/player/serial_worker.h"
#include "playback/player/vlc_engine.h"
#include "playback/player/wire_url.h"
#include "playback/playlist/address_opener.h"
#include "playback/playlist/stream_scheme.h"
#include "platform/net/curl_stream.h"
#include "platform/qt/timing.h"

#include <QLoggingCategory>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>

// Each new status text, for tests that watch the real program; off unless
// asked for with QT_LOGGING_RULES="telvane.player.info=true".
Q_LOGGING_CATEGORY(lcPlayer, "telvane.player", QtWarningMsg)

namespace tv {

namespace {
// A playlist may name playlists; this bounds a loop of them.
constexpr int kMaxEntriesPerOpen = 32;
constexpr int kMaxBackoffMs = 8000;

QString reasonOr(const std::string& text, const char* fallback) {
  return text.empty() ? QString::fromUtf8(fallback) : QString::fromStdString(text);
}
}  // namespace

PlayerComponent::PlayerComponent(PlayerOptions options, QObject* parent)
    : QObject(parent),
      options_(std::move(options)),
      opener_(std::make_unique<CurlStreamOpener>()),
      cancel_(std::make_shared<Cancellation>()),
      worker_(std::make_unique<SerialWorker>()) {
  watchdog_.setSingleShot(true);
  reconnect_.setSingleShot(true);
  connect(&watchdog_, &QTimer::timeout, this, &PlayerComponent::onWatchdog);
  connect(&reconnect_, &QTimer::timeout, this, [this] {
    pending_.clear();
    start(false);
  });
  // Many frames may be decoded while the UI is busy; one queued call at a time is enough.
  frames_.setNotifier([this] {
    if (!framePending_.exchange(true))
      QMetaObject::invokeMethod(this, [this] { framePending_ = false; onFrame(); }, Qt::QueuedConnection);
  });
}

// libvlc starts with the first task, not with the component: loading its
// plugins would otherwise compete with the window's first paint.
void PlayerComponent::toEngine(std::function<void()> task) {
  if (!engineStarted_) {
    engineStarted_ = true;
    worker_->post([this, args = options_.vlcArgs] {
      engine_ = std::make_unique<VlcEngine>(args, frames_, [this](EngineEvent e) {
        QMetaObject::invokeMethod(this, [this, e = std::move(e)] { onEvent(e); }, Qt::QueuedConnection);
      });
    });
  }
  worker_->post(std::move(task));
}

PlayerComponent::~PlayerComponent() {
  latestTicket_ = ~std::uint64_t{0};  // whatever is still queued is stale
  cancel_->cancel();                  // and a network wait on the worker ends
  worker_->post([this] { engine_.reset(); });  // a no-op when it never started
  worker_.reset();  // runs the release, then joins: no libvlc thread is left
}

// Every new input makes the old one's events stale and ends its network waits.
std::uint64_t PlayerComponent::newTicket() {
  const std::uint64_t ticket = ++ticket_;
  latestTicket_ = ticket;
  cancel_->cancel();
  cancel_ = std::make_shared<Cancellation>();
  return ticket;
}

void PlayerComponent::setURL(const std::string& url, AddressOrigin origin) {
  timingPoint("url-set");
  root_ = url;
  rootOrigin_ = origin;
  reconnectTry_ = 0;
  reconnect_.stop();
  pending_.clear();
  frames_.reset(ticket_ + 1);
  if (url.empty()) {
    cannotPlay(QStringLiteral("no address"));
    return;
  }
  start(true);
}

void PlayerComponent::start(bool freshStream) {
  StreamAddress route;
  bool typed = false;
  if (freshStream || pending_.empty()) {
    typed = rootOrigin_ == AddressOrigin::Typed;
    route = typed ? routeTypedAddress(root_) : vetServerAddress(root_);
    entriesTried_ = 0;
  } else {
    route = vetServerAddress(pending_.front());
    pending_.pop_front();
  }
  ++entriesTried_;
  const std::uint64_t ticket = newTicket();
  itemPlayed_ = false;
  paused_ = false;
  lengthMs_ = timeMs_ = 0;
  seekable_ = false;
  bufferPercent_ = 0;
  if (freshStream) pictureSize_ = {};
  if (state_ != State::Reconnecting) setState(State::Opening);
  watchdog_.start(options_.openTimeoutMs);
  if (route.route == StreamRoute::Refused) {
    // Skipped like an entry that cannot be opened, saying why.
    toEngine([this, ticket] {
      if (ticket == latestTicket_) engine_->stop();
    });
    fail(ticket, refusalText(route.refusal, Via::Playlist));
    return;
  }
  toEngine([this, route = std::move(route), ticket, typed, cancel = cancel_] {
    if (ticket != latestTicket_) return;  // a newer request already replaced it
    engine_->stop();
    frames_.accept(ticket);
    const std::string wire = wireUrl(route.address);
    // A server's mms:// stream is ASF; no other reader may look at its bytes.
    if (route.route == StreamRoute::Player) return engine_->play(wire, ticket, typed ? "" : "asf");
    OpenedAddress opened = openAddress(wire, *opener_, cancel);
    if (ticket != latestTicket_) return;
    switch (opened.kind) {
      case OpenedAddress::Kind::Media:
        engine_->playStream(std::move(opened.stream), cancel, opened.demux, opened.avformat, ticket);
        break;
      case OpenedAddress::Kind::Entries:
        QMetaObject::invokeMethod(
            this, [this, ticket, entries = std::move(opened.entries)] { onSubItems(ticket, entries); },
            Qt::QueuedConnection);
        break;
      case OpenedAddress::Kind::Failed:
        fail(ticket, opened.reason);
        break;
    }
  });
}

void PlayerComponent::fail(std::uint64_t ticket, std::string reason) {
  QMetaObject::invokeMethod(
      this,
      [this, event = EngineEvent{.kind = EngineEvent::Kind::Error, .ticket = ticket, .text = std::move(reason)}] {
        onEvent(event);
      },
      Qt::QueuedConnection);
}

void PlayerComponent::stopEngine() {
  newTicket();  // events of the old input are stale now
  watchdog_.stop();
  toEngine([this] { engine_->stop(); });
}

void PlayerComponent::onEvent(const EngineEvent& e) {
  if (e.ticket != ticket_) return;
  using K = EngineEvent::Kind;
  switch (e.kind) {
    case K::Opening:
      if (!itemPlayed_ && state_ != State::Reconnecting) setState(State::Opening);
      break;
    case K::Buffering:
      bufferPercent_ = static_cast<int>(std::lround(e.percent));
      if (!itemPlayed_ && state_ != State::Reconnecting) setState(State::Buffering);
      break;
    case K::Playing:
      paused_ = false;
      if (itemPlayed_) setState(State::Playing);
      break;
    case K::Paused:
      paused_ = true;
      watchdog_.stop();
      setState(State::Paused);
      break;
    case K::TimeChanged:
      timeMs_ = e.ms;
      if (e.ms > 0) progressed();
      if (hasPositionBar()) emit repaintNeeded();
      break;
    case K::LengthChanged: lengthMs_ = e.ms; break;
    case K::SeekableChanged: seekable_ = e.flag; break;
    case K::EndReached: itemEnded(); break;
    case K::NoSound:
      noSound_ = true;
      toEngine([this] { engine_->dropSound(); });
      noteStatus();
      emit statusChanged();
      break;
    case K::Error: itemFailed(reasonOr(e.text, "the address could not be opened")); break;
  }
}

void PlayerComponent::onFrame() {
  if (frames_.shownTicket() == ticket_) {
    if (!pictureSize_.isValid()) {
      const std::uint64_t ticket = ticket_;
      toEngine([this, ticket] {
        if (ticket != latestTicket_) return;
        const auto [w, h] = engine_->pictureSize();
        QMetaObject::invokeMethod(this, [this, ticket, w = w, h = h] {
          if (ticket == ticket_ && w > 0 && h > 0) pictureSize_ = QSize(int(w), int(h));
        }, Qt::QueuedConnection);
      });
    }
    progressed();
  }
  emit frameReady();
}

void PlayerComponent::progressed() {
  if (paused_) return;
  watchdog_.start(options_.openTimeoutMs);  // from now on it watches for a stall
  if (!itemPlayed_) {
    itemPlayed_ = true;
    reconnectTry_ = 0;
  }
  if (state_ != State::Playing) setState(State::Playing);
}

void PlayerComponent::itemEnded() {
  if (itemPlayed_) {
    if (lengthMs_ <= 0) return dropped();  // a live stream does not end by itself
    if (!pending_.empty()) return playNextQueued();
    stopEngine();
    return setState(State::Stopped, QStringLiteral("Ended"));
  }
  // Nothing shown: a playlist ends this way once it is read. Its entries
  // are fetched on the worker, never from inside libvlc's callback.
  const std::uint64_t ticket = ticket_;
  toEngine([this, ticket] {
    if (ticket != latestTicket_) return;
    auto items = engine_->subItems();
    QMetaObject::invokeMethod(this, [this, ticket, items = std::move(items)] { onSubItems(ticket, items); },
                              Qt::QueuedConnection);
  });
}

void PlayerComponent::onSubItems(std::uint64_t ticket, const std::vector<std::string>& items) {
  if (ticket != ticket_) return;
  pending_.insert(pending_.begin(), items.begin(), items.end());
  itemFailed(items.empty() ? QStringLiteral("it ended without a picture") : QString());
}

void PlayerComponent::itemFailed(const QString& reason) {
  if (!pending_.empty() && entriesTried_ < kMaxEntriesPerOpen) return playNextQueued();
  if ((itemPlayed_ && lengthMs_ <= 0) || reconnectTry_ > 0) return dropped();
  cannotPlay(reason.isEmpty() ? QStringLiteral("the playlist has too many entries") : reason);
}

void PlayerComponent::playNextQueued() { start(false); }

void PlayerComponent::dropped() {
  stopEngine();
  pending_.clear();
  if (reconnectTry_ >= options_.reconnectTries) return cannotPlay(QStringLiteral("the stream was lost"));
  ++reconnectTry_;
  const int delay = std::min(kMaxBackoffMs, options_.reconnectDelayMs << std::min(reconnectTry_ - 1, 16));
  setState(State::Reconnecting);
  reconnect_.start(delay);
}

void PlayerComponent::cannotPlay(const QString& reason) {
  stopEngine();
  pending_.clear();
  reconnect_.stop();
  reconnectTry_ = 0;
  setState(State::CannotPlay, reason);
}

void PlayerComponent::onWatchdog() {
  if (paused_) return;
  if (itemPlayed_) {
    if (lengthMs_ <= 0) return dropped();
    return cannotPlay(QStringLiteral("the stream stalled"));
  }
  itemFailed(QStringLiteral("no answer from the server"));
}

void PlayerComponent::setState(State state, QString reason) {
  const bool changed = state != state_ || reason != reason_;
  state_ = state;
  reason_ = std::move(reason);
  noteStatus();
  if (changed) emit statusChanged();
}

void PlayerComponent::noteStatus() {
  if (lcPlayer().isInfoEnabled()) {
    const QString text = statusText();
    if (text != loggedStatus_) qCInfo(lcPlayer, "status %s", qUtf8Printable(text));
    loggedStatus_ = text;
  }
  emit repaintNeeded();
}

QString PlayerComponent::statusText() const {
  switch (state_) {
    case State::Idle: return {};
    case State::Opening: return QStringLiteral("Opening…");
    case State::Buffering: return QStringLiteral("Buffering %1%").arg(bufferPercent_);
    case State::Playing: return noSound_ ? QStringLiteral("Playing (no sound output)") : QStringLiteral("Playing");
    case State::Paused: return QStringLiteral("Paused");
    case State::Stopped: return reason_.isEmpty() ? QStringLiteral("Stopped") : reason_;
    case State::Reconnecting:
      return QStringLiteral("Reconnecting (%1/%2)…").arg(reconnectTry_).arg(options_.reconnectTries);
    case State::CannotPlay: return QStringLiteral("Cannot play: ") + reason_;
  }
  return {};
}

QSize PlayerComponent::pictureSize() const {
  if (pictureSize_.isValid()) return pictureSize_;
  return frames_.latest().size();
}

QImage PlayerComponent::currentFrame() const {
  QImage frame = frames_.latest();
  if (frame.isNull() || !pictureSize_.isValid() || pictureSize_ == frame.size()) return frame;
  return frame.scaled(pictureSize_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

qint64 PlayerComponent::framesShown() const { return frames_.count(); }

bool PlayerComponent::hasPositionBar() const { return lengthMs_ > 0 && seekable_; }

double PlayerComponent::position() const {
  return hasPositionBar() ? std::clamp(double(timeMs_) / double(lengthMs_), 0.0, 1.0) : 0.0;
}

bool PlayerComponent::showsPause() const {
  return state_ == State::Playing || state_ == State::Buffering || state_ == State::Opening ||
         state_ == State::Reconnecting;
}

QRect PlayerComponent::videoArea(QSize area) const { return layoutStrip(area, hasPositionBar()).video; }

void PlayerComponent::paint(QPainter& painter, const QRect& area) {
  const StripLayout layout = layoutStrip(area.size(), hasPositionBar());
  painter.save();
  painter.setClipRect(area, Qt::IntersectClip);
  painter.translate(area.topLeft());
  const QImage frame = frames_.latest();
  const QSize picture = pictureSize();
  if (frame.isNull() || picture.isEmpty() || layout.video.isEmpty()) painter.fillRect(layout.video, Qt::black);
  if (!frame.isNull() && !picture.isEmpty() && !layout.video.isEmpty()) {
    const QSize fitted = picture.scaled(layout.video.size(), Qt::KeepAspectRatio);
    const QRect target(layout.video.left() + (layout.video.width() - fitted.width()) / 2,
                       layout.video.top() + (layout.video.height() - fitted.height()) / 2, fitted.width(),
                       fitted.height());
    // Only the bars beside the picture need black; the picture covers the rest.
    const QRegion bars = QRegion(layout.video) - QRegion(target);
    for (const QRect& bar : bars) painter.fillRect(bar, Qt::black);
    // Unsmoothed scaling is the cheapest path and looks the same at video rates.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, frame);
    timingPoint("frame-drawn");
  }
  StripView view;
  view.showPause = showsPause();
  view.muted = muted_;
  view.volume = volume_;
  if (hasPositionBar()) view.position = dragFraction_ >= 0 ? dragFraction_ : position();
  view.status = statusText();
  // The strip changes far less often than the window repaints the player (on
  // every resize step, for one): it is drawn into an image when what it shows changes.
  const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  const bool same = !strip_.isNull() && stripRect_ == layout.strip && strip_.devicePixelRatio() == dpr &&
                    stripView_.showPause == view.showPause && stripView_.muted == view.muted &&
                    stripView_.volume == view.volume && stripView_.position == view.position &&
                    stripView_.status == view.status;
  if (!same && !layout.strip.isEmpty()) {
    strip_ = QImage((QSizeF(layout.strip.size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    strip_.setDevicePixelRatio(dpr);
    strip_.fill(Qt::transparent);
    QPainter sp(&strip_);
    sp.translate(-layout.strip.topLeft());
    paintStrip(sp, layout, view);
    stripRect_ = layout.strip;
    stripView_ = view;
  }
  if (!layout.strip.isEmpty()) painter.drawImage(layout.strip.topLeft(), strip_);
  painter.restore();
}

void PlayerComponent::mousePress(QPointF pos, QSize area) {
  const StripLayout layout = layoutStrip(area, hasPositionBar());
  const StripPart part = partAt(layout, pos);
  pressed_ = static_cast<int>(part);
  if (part == StripPart::Volume) setVolume(int(std::lround(fractionAt(layout.volume, pos.x()) * 100)));
  if (part == StripPart::Position) {
    dragFraction_ = fractionAt(layout.position, pos.x());
    emit repaintNeeded();
  }
}

void PlayerComponent::mouseMove(QPointF pos, QSize area, bool buttonHeld) {
  if (!buttonHeld) return;
  const StripLayout layout = layoutStrip(area, hasPositionBar());
  if (pressed_ == static_cast<int>(StripPart::Volume))
    setVolume(int(std::lround(fractionAt(layout.volume, pos.x()) * 100)));
  if (pressed_ == static_cast<int>(StripPart::Position) && !layout.position.isEmpty()) {
    dragFraction_ = fractionAt(layout.position, pos.x());
    emit repaintNeeded();
  }
}

void PlayerComponent::mouseRelease(QPointF pos, QSize area) {
  const StripLayout layout = layoutStrip(area, hasPositionBar());
  const auto pressed = static_cast<StripPart>(std::exchange(pressed_, 0));
  if (pressed == StripPart::Position) {
    if (!layout.position.isEmpty()) seek(fractionAt(layout.position, pos.x()));
    dragFraction_ = -1;
    emit repaintNeeded();
    return;
  }
  if (pressed != StripPart::None && pressed != StripPart::Volume && partAt(layout, pos) == pressed)
    click(static_cast<int>(pressed));
}

void PlayerComponent::click(int part) {
  switch (static_cast<StripPart>(part)) {
    case StripPart::PlayPause:
      togglePause();
      break;
    case StripPart::Stop:
      stop();
      break;
    case StripPart::Mute:
      setMuted(!muted_);
      break;
    default: break;
  }
}

void PlayerComponent::play() {
  if (state_ == State::Paused || state_ == State::Stopped || state_ == State::CannotPlay) togglePause();
}

void PlayerComponent::pause() {
  if (state_ == State::Playing) togglePause();
}

void PlayerComponent::togglePause() {
  if (state_ == State::Paused) {
    paused_ = false;
    toEngine([this] { engine_->setPaused(false); });
    if (itemPlayed_) watchdog_.start(options_.openTimeoutMs);
  } else if (state_ == State::Playing) {
    toEngine([this] { engine_->setPaused(true); });
  } else if (state_ == State::Stopped || state_ == State::CannotPlay) {
    if (!root_.empty()) {
      reconnectTry_ = 0;
      pending_.clear();
      start(true);
    }
  }
}

void PlayerComponent::stop() {
  if (state_ == State::Stopped || state_ == State::Idle) return;
  stopEngine();
  pending_.clear();
  reconnect_.stop();
  reconnectTry_ = 0;
  setState(State::Stopped);
}

void PlayerComponent::setMuted(bool muted) {
  muted_ = muted;
  toEngine([this, m = muted_] { engine_->setMuted(m); });
  emit repaintNeeded();
}

void PlayerComponent::seek(double fraction) {
  if (!hasPositionBar()) return;
  fraction = std::clamp(fraction, 0.0, 1.0);
  timeMs_ = std::llround(fraction * double(lengthMs_));
  toEngine([this, f = float(fraction)] { engine_->seek(f); });
}

void PlayerComponent::setVolume(int volume) {
  volume_ = std::clamp(volume, 0, 100);
  toEngine([this, v = volume_] { engine_->setVolume(v); });
  emit repaintNeeded();
}

}  // namespace tv
