// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/player/player_component.h"

#include <QLoggingCategory>
#include <algorithm>
#include <cmath>

#include "playback/player/serial_worker.h"
#include "playback/player/vlc_engine.h"
#include "playback/playlist/address_opener.h"
#include "playback/playlist/stream_scheme.h"
#include "playback/session/open_causes.h"
#include "playback/session/status_words.h"
#include "playback/source/adaptive_source.h"
#include "playback/source/radio_source.h"
#include "playback/source/vetted_io.h"
#include "playback/video/format_guess.h"
#include "playback/video/yuv_scale.h"
#include "support/timing/timing.h"
#include "support/wire/wire_url.h"

Q_LOGGING_CATEGORY(lcPlayer, "telvane.player", QtWarningMsg)

namespace tv {

PlayerComponent::PlayerComponent(PlayerOptions options, QObject* parent)
    : QObject(parent),
      options_(std::move(options)),
      session_(options_.session, *this, *this),
      cancel_(std::make_shared<Cancellation>()),
      worker_(std::make_unique<SerialWorker>()),
      network_(std::make_unique<SerialWorker>()) {
  if (!options_.streams) qFatal("PlayerComponent: no stream opener given");
  clock_.start();
  connect(this, &PlayerComponent::repaintNeeded, this, [this] { listeners_.repaintNeeded(); });
  connect(this, &PlayerComponent::frameReady, this, [this] { listeners_.frameReady(); });
  connect(this, &PlayerComponent::statusChanged, this, [this] { listeners_.statusChanged(); });
  wake_.setSingleShot(true);
  wake_.setTimerType(Qt::PreciseTimer);
  connect(&wake_, &QTimer::timeout, this, [this] {
    session_.tick();
    rearm();
  });
  // Many frames may be decoded while the UI is busy; one queued call at a time is enough.
  frames_.setNotifier([this] {
    if (!framePending_.exchange(true))
      QMetaObject::invokeMethod(
          this,
          [this] {
            framePending_ = false;
            onFrame();
          },
          Qt::QueuedConnection);
  });
}

// libvlc starts with the first task, not with the component: loading its
// plugins would otherwise compete with the window's first paint.
void PlayerComponent::toEngine(std::function<void()> task) {
  if (!engineStarted_) {
    engineStarted_ = true;
    worker_->post([this, args = options_.vlcArgs] {
      engine_ = std::make_unique<VlcEngine>(args, frames_, [this](EngineEvent e) {
        QMetaObject::invokeMethod(
            this, [this, e = std::move(e)] { onEvent(e); }, Qt::QueuedConnection);
      });
    });
  }
  worker_->post(std::move(task));
}

PlayerComponent::~PlayerComponent() {
  latestTicket_ = 0;                           // whatever is still queued is stale
  cancel_->cancel();                           // and a network wait or a playlist being read ends
  network_.reset();                            // joins; its last hand-over to libvlc is queued by now
  worker_->post([this] { engine_.reset(); });  // a no-op when it never started
  worker_.reset();                             // runs the release, then joins: no libvlc thread is left
}

void PlayerComponent::rearm() {
  const std::optional<std::int64_t> at = session_.wakeAt();
  if (!at) return wake_.stop();
  wake_.start(static_cast<int>(std::clamp<std::int64_t>(*at - nowMs(), 0, 1 << 30)));
}

void PlayerComponent::setURL(const std::string& url, AddressOrigin origin) {
  timingPoint("url-set");
  stationTitle_.clear();
  origin_ = origin;
  freshAddress_ = true;
  pictureSize_ = {};
  session_.open(url);
  freshAddress_ = false;
  rearm();
}

void PlayerComponent::report(std::uint64_t ticket, std::function<void()> call) {
  QMetaObject::invokeMethod(
      this,
      [this, ticket, call = std::move(call)] {
        if (ticket != ticket_) return;
        call();
        rearm();
      },
      Qt::QueuedConnection);
}

// Queued after the stop of the old input: libvlc takes the stream once that input is gone.
void PlayerComponent::playOnEngine(std::unique_ptr<RemoteStream> stream, std::shared_ptr<Cancellation> cancel,
                                   std::string demux, std::string avformat, std::uint64_t ticket) {
  auto held = std::make_shared<std::unique_ptr<RemoteStream>>(std::move(stream));
  worker_->post(
      [this, held, cancel = std::move(cancel), demux = std::move(demux), avformat = std::move(avformat), ticket] {
        if (ticket == latestTicket_) engine_->playStream(std::move(*held), cancel, demux, avformat, ticket);
      });
}

// What the user typed is theirs to open; every other address is vetted: http
// and https are read by our own client (playlists here, media handed to
// libvlc through callbacks), mms goes to libvlc's ASF reader alone, and the
// rest is refused.
void PlayerComponent::openInput(const std::string& address, std::uint64_t ticket, bool fromPlaylist) {
  ticket_ = ticket;
  latestTicket_ = ticket;
  cancel_->cancel();  // the old input's network waits end
  cancel_ = std::make_shared<Cancellation>();
  if (freshAddress_) frames_.reset(ticket);
  const bool typed = !fromPlaylist && origin_ == AddressOrigin::Typed;
  StreamAddress route = typed ? routeTypedAddress(address) : vetServerAddress(address);
  if (route.route == StreamRoute::Refused) {
    toEngine([this, ticket] {
      if (ticket == latestTicket_) engine_->stop();
    });
    const Failure refused{refusalCause(route.refusal)};
    return report(ticket, [this, ticket, refused] { session_.onError(ticket, refused); });
  }
  // The address goes on as it stands: making it valid on the wire is the
  // workers' job (a name of megabytes would hold up the UI thread).
  const bool byPlayer = route.route == StreamRoute::Player;
  toEngine([this, ticket, byPlayer, demux = std::string(route.demux),
            address = byPlayer ? std::move(route.address) : std::string()] {
    if (ticket != latestTicket_) return;  // a newer request already replaced it
    engine_->stop();
    frames_.accept(ticket);
    // An mms:// stream is ASF; no other reader may look at its bytes.
    if (byPlayer) engine_->play(wireUrl(address), ticket, demux);
  });
  if (byPlayer) return;
  network_->post([this, address = std::move(route.address), ticket, cancel = cancel_] {
    if (ticket != latestTicket_) return;
    OpenedAddress opened = openAddress(wireUrl(address), *options_.streams, cancel);
    if (ticket != latestTicket_) return;
    switch (opened.kind) {
      case OpenedAddress::Kind::Media: {
        // A body of announced length is a clip; one sent until the connection
        // closes, or chunked, is a live stream.
        const bool known = opened.stream->size().has_value();
        report(ticket, [this, ticket, known] { session_.onBodyLength(ticket, known); });
        // A station's titles come between blocks of its sound: taken out here, shown in the status.
        if (opened.stream->icyMetaInterval())
          opened.stream = openRadio(std::move(opened.stream), [this, ticket](const std::string& title) {
            report(ticket, [this, title] { showStationTitle(title); });
          });
        playOnEngine(std::move(opened.stream), cancel, std::move(opened.demux), std::move(opened.avformat), ticket);
        break;
      }
      case OpenedAddress::Kind::Manifest: {
        // HLS and DASH reach libvlc as one MPEG-TS stream: it never sees a manifest.
        AdaptiveSource source =
            openAdaptive(opened.manifest, std::move(opened.stream), *options_.streams, cancel, pictureHeight_);
        if (ticket != latestTicket_) return;
        if (!source.stream) {
          report(ticket, [this, ticket, failure = source.failure] { session_.onError(ticket, failure); });
          break;
        }
        report(ticket, [this, ticket] { session_.onBodyLength(ticket, false); });
        playOnEngine(std::move(source.stream), cancel, "ts", {}, ticket);
        break;
      }
      case OpenedAddress::Kind::Entries:
        report(ticket, [this, ticket, entries = std::move(opened.entries)] { takeEntries(ticket, entries); });
        break;
      case OpenedAddress::Kind::Failed:
        report(ticket, [this, ticket, failure = openFailure(opened)] { session_.onError(ticket, failure); });
        break;
    }
  });
}

// A playlist's entries, each vetted by the trust rule: a refused one carries
// its cause and is passed over, never opened.
void PlayerComponent::takeEntries(std::uint64_t ticket, const std::vector<std::string>& addresses) {
  std::vector<SessionEntry> entries;
  entries.reserve(addresses.size());
  for (const std::string& address : addresses) {
    const StreamAddress vetted = vetServerAddress(address);
    if (vetted.route == StreamRoute::Refused)
      entries.push_back({address, refusalCause(vetted.refusal)});
    else
      entries.push_back({vetted.address});
  }
  session_.onEntries(ticket, entries);
}

void PlayerComponent::setPictureHeight(int devicePixels) { pictureHeight_->store(std::max(0, devicePixels)); }

void PlayerComponent::stopInput() {
  latestTicket_ = 0;
  cancel_->cancel();
  toEngine([this] {
    if (latestTicket_ == 0) engine_->stop();
  });
}

// Every change repaints the strip; a listener hears each new state and each
// new text, but not each buffering percent.
void PlayerComponent::showStatus(const SessionStatus& status) {
  // Each new text on the player's log category (off unless asked for): the tests read it.
  const std::string text = shownStatus(status);
  if (lcPlayer().isInfoEnabled() && text != loggedStatus_) qCInfo(lcPlayer, "status %s", text.c_str());
  loggedStatus_ = text;
  emit repaintNeeded();
  const bool percentOnly = status.state == SessionState::Buffering && shownState_ == SessionState::Buffering;
  if (status.state == shownState_ && (percentOnly || text == shownText_)) return;
  shownState_ = status.state;
  shownText_ = text;
  emit statusChanged();
}

void PlayerComponent::onEvent(const EngineEvent& e) {
  if (e.ticket != ticket_) return;
  using K = EngineEvent::Kind;
  switch (e.kind) {
    case K::Opening:
      break;
    case K::Buffering:
      session_.onBuffering(e.ticket, static_cast<int>(std::lround(e.percent)));
      break;
    case K::Playing:
      session_.onPlaying(e.ticket);
      break;
    case K::Paused:
      session_.onPaused(e.ticket);
      break;
    case K::TimeChanged:
      session_.onTime(e.ticket, e.ms);
      if (hasPositionBar()) emit repaintNeeded();
      break;
    case K::LengthChanged:
      session_.onLength(e.ticket, e.ms);
      break;
    case K::SeekableChanged:
      session_.onSeekable(e.ticket, e.flag);
      break;
    case K::EndReached:
      onEnded(e.ticket);
      break;
    case K::Error:
      session_.onError(e.ticket, e.failure);
      break;
    case K::Notice:
      session_.onNotice(e.ticket, e.failure);
      break;
    case K::NoSound:
      session_.onNotice(e.ticket, {Cause::NoSound});
      toEngine([this] { engine_->dropSound(); });
      break;
  }
  rearm();
}

// An input that ends may have been a playlist that libvlc read: its entries,
// fetched on the worker (never from inside libvlc's callback), take its place.
void PlayerComponent::onEnded(std::uint64_t ticket) {
  toEngine([this, ticket] {
    if (ticket != latestTicket_) return;
    std::vector<std::string> items = engine_->subItems();
    report(ticket, [this, ticket, items = std::move(items)] {
      if (items.empty())
        session_.onEnded(ticket);
      else
        takeEntries(ticket, items);
    });
  });
}

void PlayerComponent::onFrame() {
  if (frames_.shownTicket() == ticket_) {
    learnPictureSize();
    session_.onFrame(ticket_);
    rearm();
  }
  emit frameReady();
}

// libvlc knows the picture's size a few frames into a stream, and again after
// the frames' size changed; until then each frame may ask once more, one
// question at a time.
void PlayerComponent::learnPictureSize() {
  const std::uint64_t geometry = frames_.geometry();
  if ((pictureSize_.isValid() && geometry == sizeGeometry_) || sizeAsked_) return;
  sizeAsked_ = true;
  const std::uint64_t ticket = ticket_;
  toEngine([this, ticket, geometry] {
    const auto [w, h] = ticket == latestTicket_ ? engine_->pictureSize() : std::pair<unsigned, unsigned>{};
    QMetaObject::invokeMethod(
        this,
        [this, ticket, geometry, w = w, h = h] {
          sizeAsked_ = false;
          if (ticket != ticket_ || w == 0 || h == 0) return;
          const QSize size(static_cast<int>(w), static_cast<int>(h));
          sizeGeometry_ = geometry;
          if (size == pictureSize_) return;
          pictureSize_ = size;
          emit repaintNeeded();  // the bars beside the picture move
        },
        Qt::QueuedConnection);
  });
}

std::string PlayerComponent::statusText() const { return shownStatus(session_.status()); }

// While a station plays, its current title follows the state: "Playing — Artist - Song".
std::string PlayerComponent::shownStatus(const SessionStatus& status) const {
  if (stationTitle_.empty() || status.state != SessionState::Playing) return status.text;
  return sentence(Sentence::Titled, {status.text, stationTitle_});
}

void PlayerComponent::showStationTitle(const std::string& title) {
  stationTitle_ = title;
  showStatus(session_.status());
}

QSize PlayerComponent::pictureSize(const FrameBuffer::Picture& frame) const {
  if (pictureSize_.isValid()) return pictureSize_;
  return {frame.planes.width, frame.planes.height};
}

YuvColour PlayerComponent::colourOf(const FrameBuffer::Picture& frame) const {
  const QSize size = pictureSize(frame);
  return {matrixFor({unsigned(size.width()), unsigned(size.height())}), frame.fullRange};
}

PlayerFrame PlayerComponent::latestFrame() const {
  PlayerFrame shown{frames_.latest()};
  if (!shown.picture) return shown;
  const QSize size = pictureSize(*shown.picture);
  shown.width = size.width();
  shown.height = size.height();
  shown.colour = colourOf(*shown.picture);
  return shown;
}

QImage PlayerComponent::currentFrame() const {
  const auto frame = frames_.latest();
  if (!frame) return {};
  const QSize size = pictureSize(*frame);
  QImage image(size, QImage::Format_RGB32);
  YuvScaler scaler;
  if (!scaler.toRgb32(frame->planes, colourOf(*frame), image.bits(), int(image.bytesPerLine()), size.width(),
                      size.height()))
    return {};
  return image;
}

qint64 PlayerComponent::framesShown() const { return frames_.count(); }

bool PlayerComponent::hasPositionBar() const { return session_.lengthMs() > 0 && session_.seekable(); }

double PlayerComponent::position() const {
  return hasPositionBar() ? std::clamp(double(session_.timeMs()) / double(session_.lengthMs()), 0.0, 1.0) : 0.0;
}

bool PlayerComponent::showsPause() const {
  const State s = state();
  return s == State::Playing || s == State::Buffering || s == State::Opening || s == State::Reconnecting;
}

// A pause ends when libvlc says it plays again: frames it had queued before
// the pause took hold are no sign of it.
void PlayerComponent::togglePause() {
  switch (state()) {
    case State::Paused:
      toEngine([this] { engine_->setPaused(false); });
      break;
    case State::Playing:
      toEngine([this] { engine_->setPaused(true); });
      break;
    case State::Stopped:
    case State::CannotPlay:
      session_.replay();
      rearm();
      break;
    default:
      break;
  }
}

void PlayerComponent::play() {
  const State s = state();
  if (s == State::Paused || s == State::Stopped || s == State::CannotPlay) togglePause();
}

void PlayerComponent::pause() {
  if (state() == State::Playing) togglePause();
}

// The picture goes with the stream: a stopped player shows black, not its
// last frame, and no frame still on its way from the old input is shown.
void PlayerComponent::stop() {
  frames_.reset(ticket_ + 1);
  session_.stop();
  rearm();
}

void PlayerComponent::setMuted(bool muted) {
  muted_ = muted;
  toEngine([this, m = muted_] { engine_->setMuted(m); });
  emit repaintNeeded();
}

void PlayerComponent::seek(double fraction) {
  if (!hasPositionBar()) return;
  fraction = std::clamp(fraction, 0.0, 1.0);
  toEngine([this, f = float(fraction)] { engine_->seek(f); });
}

void PlayerComponent::askEngineVolume(std::function<void(int)> answer) {
  toEngine([this, answer = std::move(answer)] {
    QMetaObject::invokeMethod(
        this, [answer, v = engine_->volume()] { answer(v); }, Qt::QueuedConnection);
  });
}

void PlayerComponent::setVolume(int volume) {
  volume_ = std::clamp(volume, 0, 100);
  toEngine([this, v = volume_] { engine_->setVolume(v); });
  emit repaintNeeded();
}

}  // namespace tv
