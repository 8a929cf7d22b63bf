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
  latestInput_ = 0;                            // whatever is still queued is stale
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

void PlayerComponent::report(std::uint64_t input, std::function<void()> call) {
  QMetaObject::invokeMethod(
      this,
      [this, input, call = std::move(call)] {
        if (input != input_) return;
        call();
        rearm();
      },
      Qt::QueuedConnection);
}

// Queued after the stop of the old input: libvlc takes the stream once that input is gone.
void PlayerComponent::playOnEngine(std::unique_ptr<RemoteStream> stream, std::shared_ptr<Cancellation> cancel,
                                   std::string demux, std::string avformat, std::uint64_t input) {
  auto held = std::make_shared<std::unique_ptr<RemoteStream>>(std::move(stream));
  worker_->post(
      [this, held, cancel = std::move(cancel), demux = std::move(demux), avformat = std::move(avformat), input] {
        if (input == latestInput_) engine_->playStream(std::move(*held), cancel, demux, avformat, input);
      });
}

// What the user typed is theirs to open; every other address is vetted: http
// and https are read by our own client (playlists here, media handed to
// libvlc through callbacks), mms goes to libvlc's ASF reader alone, and the
// rest is refused.
void PlayerComponent::openInput(const std::string& address, std::uint64_t ticket, bool fromPlaylist) {
  ticket_ = ticket;
  const std::uint64_t input = ++input_;
  latestInput_ = input;
  onDemand_.reset();
  cancel_->cancel();  // the old input's network waits end
  cancel_ = std::make_shared<Cancellation>();
  if (freshAddress_) frames_.reset(input);
  const bool typed = !fromPlaylist && origin_ == AddressOrigin::Typed;
  StreamAddress route = typed ? routeTypedAddress(address) : vetServerAddress(address);
  if (route.route == StreamRoute::Refused) {
    toEngine([this, input] {
      if (input == latestInput_) engine_->stop();
    });
    const Failure refused{refusalCause(route.refusal)};
    return report(input, [this, refused] { session_.onError(ticket_, refused); });
  }
  // The address goes on as it stands: making it valid on the wire is the
  // workers' job (a name of megabytes would hold up the UI thread).
  const bool byPlayer = route.route == StreamRoute::Player;
  toEngine(
      [this, input, byPlayer, demux = std::string(route.demux), address = byPlayer ? route.address : std::string()] {
        if (input != latestInput_) return;  // a newer request already replaced it
        engine_->stop();
        frames_.accept(input);
        // An mms:// stream is ASF; no other reader may look at its bytes.
        if (byPlayer) engine_->play(wireUrl(address), input, demux);
      });
  if (byPlayer) return;
  inputAddress_ = route.address;
  network_->post([this, address = std::move(route.address), input, cancel = cancel_] {
    if (input == latestInput_) fetchAndPlay(address, input, cancel, 0);
  });
}

void PlayerComponent::fetchAndPlay(const std::string& address, std::uint64_t input,
                                   const std::shared_ptr<Cancellation>& cancel, std::int64_t startMs) {
  OpenedAddress opened = openAddress(wireUrl(address), *options_.streams, cancel);
  if (input != latestInput_) return;
  switch (opened.kind) {
    case OpenedAddress::Kind::Media: {
      // A body of announced length is a clip; one sent until the connection
      // closes, or chunked, is a live stream.
      const bool known = opened.stream->size().has_value();
      report(input, [this, known] { session_.onBodyLength(ticket_, known); });
      // A station's titles come between blocks of its sound: taken out here, shown in the status.
      if (opened.stream->icyMetaInterval())
        opened.stream = openRadio(std::move(opened.stream), [this, input](const std::string& title) {
          report(input, [this, title] { showStationTitle(title); });
        });
      playOnEngine(std::move(opened.stream), cancel, std::move(opened.demux), std::move(opened.avformat), input);
      break;
    }
    case OpenedAddress::Kind::Manifest: {
      // HLS and DASH reach libvlc as one MPEG-TS stream: it never sees a manifest.
      AdaptiveSource source =
          openAdaptive(opened.manifest, std::move(opened.stream), *options_.streams, cancel, pictureHeight_, startMs);
      if (input != latestInput_) return;
      if (!source.stream) {
        report(input, [this, failure = source.failure] { session_.onError(ticket_, failure); });
        break;
      }
      report(input, [this, length = source.lengthMs, start = source.startMs, seekable = source.seekable] {
        takeLength(length, start, seekable);
      });
      playOnEngine(std::move(source.stream), cancel, "ts", {}, input);
      break;
    }
    case OpenedAddress::Kind::Entries:
      report(input, [this, entries = std::move(opened.entries)] { takeEntries(entries); });
      break;
    case OpenedAddress::Kind::Failed:
      report(input, [this, failure = openFailure(opened)] { session_.onError(ticket_, failure); });
      break;
  }
}

// An adaptive stream on demand has a length, and its end is the end; a
// position bar where the source can open a place inside it. A live one has
// neither, and its end is a drop.
void PlayerComponent::takeLength(std::int64_t lengthMs, std::int64_t startMs, bool seekable) {
  session_.onBodyLength(ticket_, lengthMs > 0);
  if (lengthMs <= 0) return onDemand_.reset();
  onDemand_ = OnDemand{lengthMs, startMs};
  session_.onLength(ticket_, lengthMs);
  session_.onSeekable(ticket_, seekable);
  session_.onTime(ticket_, startMs);
}

// A playlist's entries, each vetted by the trust rule: a refused one carries
// its cause and is passed over, never opened.
void PlayerComponent::takeEntries(const std::vector<std::string>& addresses) {
  std::vector<SessionEntry> entries;
  entries.reserve(addresses.size());
  for (const std::string& address : addresses) {
    const StreamAddress vetted = vetServerAddress(address);
    if (vetted.route == StreamRoute::Refused)
      entries.push_back({address, refusalCause(vetted.refusal)});
    else
      entries.push_back({vetted.address});
  }
  session_.onEntries(ticket_, entries);
}

void PlayerComponent::setPictureHeight(int devicePixels) { pictureHeight_->store(std::max(0, devicePixels)); }

void PlayerComponent::stopInput() {
  latestInput_ = 0;
  cancel_->cancel();
  toEngine([this] {
    if (latestInput_ == 0) engine_->stop();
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

// libvlc's clock starts again with each input the player restarts on its
// own (a seek in an adaptive stream on demand), and its length and
// seekability of that stream say nothing: the source's stand.
void PlayerComponent::onEvent(const EngineEvent& e) {
  if (e.ticket != input_) return;
  using K = EngineEvent::Kind;
  switch (e.kind) {
    case K::Opening:
      break;
    case K::Buffering:
      session_.onBuffering(ticket_, static_cast<int>(std::lround(e.percent)));
      break;
    case K::Playing:
      session_.onPlaying(ticket_);
      break;
    case K::Paused:
      session_.onPaused(ticket_);
      break;
    case K::TimeChanged:
      session_.onTime(ticket_, onDemand_ ? onDemand_->baseMs + e.ms : e.ms);
      if (hasPositionBar()) emit repaintNeeded();
      break;
    case K::LengthChanged:
      if (!onDemand_) session_.onLength(ticket_, e.ms);
      break;
    case K::SeekableChanged:
      if (!onDemand_) session_.onSeekable(ticket_, e.flag);
      break;
    case K::EndReached:
      onEnded(e.ticket);
      break;
    case K::Error:
      session_.onError(ticket_, e.failure);
      break;
    case K::Notice:
      session_.onNotice(ticket_, e.failure);
      break;
    case K::NoSound:
      session_.onNotice(ticket_, {Cause::NoSound});
      toEngine([this] { engine_->dropSound(); });
      break;
  }
  rearm();
}

// An input that ends may have been a playlist that libvlc read: its entries,
// fetched on the worker (never from inside libvlc's callback), take its place.
void PlayerComponent::onEnded(std::uint64_t input) {
  toEngine([this, input] {
    if (input != latestInput_) return;
    std::vector<std::string> items = engine_->subItems();
    report(input, [this, items = std::move(items)] {
      if (items.empty())
        session_.onEnded(ticket_);
      else
        takeEntries(items);
    });
  });
}

void PlayerComponent::onFrame() {
  if (frames_.shownTicket() == input_) {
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
  const std::uint64_t input = input_;
  toEngine([this, input, geometry] {
    const auto [w, h] = input == latestInput_ ? engine_->pictureSize() : std::pair<unsigned, unsigned>{};
    QMetaObject::invokeMethod(
        this,
        [this, input, geometry, w = w, h = h] {
          sizeAsked_ = false;
          if (input != input_ || w == 0 || h == 0) return;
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
  frames_.reset(input_ + 1);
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
  if (onDemand_) return restartAt(std::llround(fraction * double(onDemand_->lengthMs)));
  toEngine([this, f = float(fraction)] { engine_->seek(f); });
}

// libvlc cannot move in the remuxed stream (it learns no length from it and
// reads it straight through): the source is opened again at the place and
// libvlc given a new input on it. The old input stops at once; its last
// picture stays until the new one's first, and whatever it still reports is
// stale. The bar shows the place at once.
void PlayerComponent::restartAt(std::int64_t ms) {
  const State s = state();
  if (s != State::Playing && s != State::Paused && s != State::Buffering) return;
  const std::uint64_t input = ++input_;
  latestInput_ = input;
  cancel_->cancel();
  cancel_ = std::make_shared<Cancellation>();
  onDemand_->baseMs = ms;
  session_.onTime(ticket_, ms);
  toEngine([this, input] {
    if (input != latestInput_) return;
    engine_->stop();
    frames_.accept(input);
  });
  network_->post([this, address = inputAddress_, input, cancel = cancel_, ms] {
    if (input == latestInput_) fetchAndPlay(address, input, cancel, ms);
  });
  emit repaintNeeded();
  rearm();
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
