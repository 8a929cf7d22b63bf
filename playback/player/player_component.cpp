#include "playback/player/player_component.h"

#include <algorithm>
#include <cmath>

#include "platform/qt/timing.h"
#include "playback/player/serial_worker.h"
#include "playback/player/vlc_engine.h"
#include "playback/player/wire_url.h"

namespace tv {

PlayerComponent::PlayerComponent(PlayerOptions options, QObject* parent)
    : QObject(parent),
      options_(std::move(options)),
      session_(options_.session, *this, *this),
      worker_(std::make_unique<SerialWorker>()) {
  clock_.start();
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
        QMetaObject::invokeMethod(this, [this, e = std::move(e)] { onEvent(e); }, Qt::QueuedConnection);
      });
    });
  }
  worker_->post(std::move(task));
}

PlayerComponent::~PlayerComponent() {
  latestTicket_ = 0;                           // whatever is still queued is stale
  worker_->post([this] { engine_.reset(); });  // a no-op when it never started
  worker_.reset();                             // runs the release, then joins: no libvlc thread is left
}

void PlayerComponent::rearm() {
  const std::optional<std::int64_t> at = session_.wakeAt();
  if (!at) return wake_.stop();
  wake_.start(static_cast<int>(std::clamp<std::int64_t>(*at - nowMs(), 0, 1 << 30)));
}

void PlayerComponent::setURL(const std::string& url) {
  timingPoint("url-set");
  freshAddress_ = true;
  pictureSize_ = {};
  session_.open(url);
  freshAddress_ = false;
  rearm();
}

void PlayerComponent::openInput(const std::string& address, std::uint64_t ticket, bool) {
  ticket_ = ticket;
  latestTicket_ = ticket;
  if (freshAddress_) frames_.reset(ticket);
  toEngine([this, mrl = wireUrl(address), ticket] {
    if (ticket != latestTicket_) return;  // a newer request already replaced it
    engine_->stop();
    frames_.accept(ticket);
    engine_->play(mrl, ticket);
  });
}

void PlayerComponent::stopInput() {
  latestTicket_ = 0;
  toEngine([this] {
    if (latestTicket_ == 0) engine_->stop();
  });
}

// Every change repaints the strip; a listener hears each new state and each
// new text, but not each buffering percent.
void PlayerComponent::showStatus(const SessionStatus& status) {
  emit repaintNeeded();
  const bool percentOnly = status.state == SessionState::Buffering && shownState_ == SessionState::Buffering;
  if (status.state == shownState_ && (percentOnly || status.text == shownText_)) return;
  shownState_ = status.state;
  shownText_ = status.text;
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
    case K::BodyLength:
      session_.onBodyLength(e.ticket, e.flag);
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
  }
  rearm();
}

// An input that ends may have been a playlist that libvlc read: its entries,
// fetched on the worker (never from inside libvlc's callback), take its place.
void PlayerComponent::onEnded(std::uint64_t ticket) {
  toEngine([this, ticket] {
    if (ticket != latestTicket_) return;
    std::vector<std::string> items = engine_->subItems();
    QMetaObject::invokeMethod(
        this,
        [this, ticket, items = std::move(items)] {
          if (items.empty()) {
            session_.onEnded(ticket);
          } else {
            std::vector<SessionEntry> entries;
            entries.reserve(items.size());
            for (const std::string& item : items) entries.push_back({item});
            session_.onEntries(ticket, entries);
          }
          rearm();
        },
        Qt::QueuedConnection);
  });
}

// libvlc knows the picture's size a few frames into a stream; until then each
// frame may ask, one question at a time.
void PlayerComponent::onFrame() {
  if (frames_.shownTicket() == ticket_) {
    if (!pictureSize_.isValid() && !sizeAsked_) {
      sizeAsked_ = true;
      const std::uint64_t ticket = ticket_;
      toEngine([this, ticket] {
        const auto [w, h] = ticket == latestTicket_ ? engine_->pictureSize() : std::pair<unsigned, unsigned>{};
        QMetaObject::invokeMethod(
            this,
            [this, ticket, w = w, h = h] {
              sizeAsked_ = false;
              if (ticket == ticket_ && w > 0 && h > 0) pictureSize_ = QSize(int(w), int(h));
            },
            Qt::QueuedConnection);
      });
    }
    session_.onFrame(ticket_);
    rearm();
  }
  emit frameReady();
}

QString PlayerComponent::statusText() const { return QString::fromStdString(session_.status().text); }

QSize PlayerComponent::pictureSize() const {
  if (pictureSize_.isValid()) return pictureSize_;
  return frames_.latest().size();
}

QImage PlayerComponent::latestFrame() const { return frames_.latest(); }

QImage PlayerComponent::currentFrame() const {
  QImage frame = frames_.latest();
  if (frame.isNull() || !pictureSize_.isValid() || pictureSize_ == frame.size()) return frame;
  return frame.scaled(pictureSize_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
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
    default: break;
  }
}

void PlayerComponent::play() {
  const State s = state();
  if (s == State::Paused || s == State::Stopped || s == State::CannotPlay) togglePause();
}

void PlayerComponent::pause() {
  if (state() == State::Playing) togglePause();
}

void PlayerComponent::stop() {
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

void PlayerComponent::setVolume(int volume) {
  volume_ = std::clamp(volume, 0, 100);
  toEngine([this, v = volume_] { engine_->setVolume(v); });
  emit repaintNeeded();
}

}  // namespace tv
