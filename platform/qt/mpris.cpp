// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "platform/qt/mpris.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QStringList>
#include <QThread>
#include <QUrl>
#include <QVariantMap>
#include <algorithm>
#include <cmath>

#include "model/player.h"

namespace tv {

namespace {

constexpr const char* kPath = "/org/mpris/MediaPlayer2";
constexpr const char* kName = "org.mpris.MediaPlayer2.telvane";
constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";

// In MPRIS's words. Whatever is on its way to play (opening, buffering,
// reconnecting) is Playing, as the strip's button shows: a change of channel
// goes from Playing to Playing, and a panel never flashes "Stopped" on a zap.
QString playbackStatus(const Player& player) {
  if (player.state() == PlayerState::Paused) return QStringLiteral("Paused");
  return player.showsPause() ? QStringLiteral("Playing") : QStringLiteral("Stopped");
}

// What an address given as OpenUri may be: the schemes the player opens, and
// the files the desktop entry says it takes (playlists) besides the streams.
const QStringList kSchemes = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mms"),
                              QStringLiteral("mmsh"), QStringLiteral("mmst"),  QStringLiteral("file")};
const QStringList kMimeTypes = {
    QStringLiteral("video/x-ms-asf"),   QStringLiteral("audio/x-ms-asx"),
    QStringLiteral("audio/x-mpegurl"),  QStringLiteral("application/vnd.apple.mpegurl"),
    QStringLiteral("audio/x-scpls"),    QStringLiteral("video/mp2t"),
    QStringLiteral("video/x-ms-wmv"),   QStringLiteral("video/mp4"),
    QStringLiteral("video/x-matroska"), QStringLiteral("audio/mpeg"),
    QStringLiteral("audio/aac"),
};

// org.mpris.MediaPlayer2: who we are, the window and the program.
class RootAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
  Q_PROPERTY(bool CanQuit READ yes)
  Q_PROPERTY(bool CanRaise READ yes)
  Q_PROPERTY(bool HasTrackList READ no)
  Q_PROPERTY(QString Identity READ identity)
  Q_PROPERTY(QString DesktopEntry READ desktopEntry)
  Q_PROPERTY(QStringList SupportedUriSchemes READ schemes)
  Q_PROPERTY(QStringList SupportedMimeTypes READ mimeTypes)

 public:
  RootAdaptor(QObject* parent, const MprisDesktop& desktop) : QDBusAbstractAdaptor(parent), desktop_(desktop) {}
  bool yes() const { return true; }
  bool no() const { return false; }
  QString identity() const { return QStringLiteral("Telvane"); }
  QString desktopEntry() const { return QStringLiteral("org.telvane.Telvane"); }
  QStringList schemes() const { return kSchemes; }
  QStringList mimeTypes() const { return kMimeTypes; }

 public slots:
  void Raise() { desktop_.raise(); }
  void Quit() { desktop_.quit(); }

 private:
  const MprisDesktop& desktop_;
};

// org.mpris.MediaPlayer2.Player: the strip's buttons and volume, what plays,
// the place in a stream that has a position bar, and addresses to open. No
// track list, one rate.
class PlayerAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
  Q_PROPERTY(QString PlaybackStatus READ status)
  Q_PROPERTY(double Rate READ one WRITE ignoreRate)
  Q_PROPERTY(double MinimumRate READ one)
  Q_PROPERTY(double MaximumRate READ one)
  Q_PROPERTY(QVariantMap Metadata READ metadata)
  Q_PROPERTY(double Volume READ volume WRITE setVolume)
  Q_PROPERTY(qlonglong Position READ position)
  Q_PROPERTY(bool CanGoNext READ canGoNext)
  Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
  Q_PROPERTY(bool CanPlay READ yes)
  Q_PROPERTY(bool CanPause READ yes)
  Q_PROPERTY(bool CanSeek READ canSeek)
  Q_PROPERTY(bool CanControl READ yes)

 public:
  PlayerAdaptor(QObject* parent, Player& player, std::function<MprisTrack()> track, const MprisDesktop& desktop)
      : QDBusAbstractAdaptor(parent), player_(player), track_(std::move(track)), desktop_(desktop) {
    // Queued: a handler names the channel on the plate after it has set the
    // player's address, and both are read once the handler is done.
    listening_ = player_.listen({.repaintNeeded = [this] {
      QMetaObject::invokeMethod(
          this, [this] { announce(); }, Qt::QueuedConnection);
    }});
    shown_ = current();
  }

  QString status() const { return playbackStatus(player_); }
  double one() const { return 1.0; }
  void ignoreRate(double) {}
  QVariantMap metadata() const { return metadataOf(track_()); }
  // Muted is silent: a panel's slider shows nothing while no sound comes.
  double volume() const { return shownVolume() / 100.0; }
  // A volume set from the desktop is heard: it ends a mute.
  void setVolume(double v) {
    if (!std::isfinite(v)) return;
    const int volume = static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 100));
    player_.setVolume(volume);
    if (player_.muted() && volume > 0) player_.setMuted(false);
  }
  // In microseconds, as MPRIS counts; 0 where the strip shows no place.
  qlonglong position() const {
    if (!canSeek()) return 0;
    return std::llround(std::clamp(player_.position(), 0.0, 1.0) * static_cast<double>(lengthUs()));
  }
  bool canSeek() const { return player_.hasPositionBar() && player_.lengthMs() > 0; }
  bool yes() const { return true; }
  bool canGoNext() const { return canStep(+1); }
  bool canGoPrevious() const { return canStep(-1); }

 public slots:
  void PlayPause() { player_.togglePause(); }
  void Play() { player_.play(); }
  void Pause() { player_.pause(); }
  void Stop() { player_.stop(); }
  void Next() { step(+1); }
  void Previous() { step(-1); }
  void Seek(qlonglong offsetUs) {
    // Bounded first: a step of any size must not overflow.
    if (canSeek()) moveTo(position() + std::clamp(offsetUs, -lengthUs(), lengthUs()));
  }
  // A place in a track no longer playing is stale: ignored.
  void SetPosition(const QDBusObjectPath& track, qlonglong us) {
    if (canSeek() && track.path() == trackPath()) moveTo(us);
  }
  void OpenUri(const QString& uri) {
    if (!uri.trimmed().isEmpty()) desktop_.open(uri);
  }

 signals:
  void Seeked(qlonglong position);

 private:
  struct Shown {
    QString status;
    int volume = 0;
    MprisTrack track;
    bool canGoNext = false, canGoPrevious = false;
    bool canSeek = false;
    qlonglong lengthUs = 0;
  };
  qlonglong lengthUs() const { return std::max<qlonglong>(player_.lengthMs(), 0) * 1000; }
  // Within the stream: past either end is its start or its end.
  void moveTo(qlonglong us) {
    const qlonglong length = lengthUs();
    const qlonglong place = std::clamp<qlonglong>(us, 0, length);
    player_.seek(static_cast<double>(place) / static_cast<double>(length));
    emit Seeked(place);
  }
  int shownVolume() const { return player_.muted() ? 0 : player_.volume(); }
  Shown current() const {
    return {status(), shownVolume(), track_(), canGoNext(), canGoPrevious(), canSeek(), lengthUs()};
  }
  Mpris& owner() const { return *static_cast<Mpris*>(parent()); }
  bool canStep(int by) const { return owner().canStep && owner().canStep(by); }
  void step(int by) {
    if (canStep(by)) owner().step(by);
  }
  // A new title or address is a new track for whoever shows it.
  QString trackPath() const { return QStringLiteral("/org/telvane/track/%1").arg(trackNumber_); }
  QVariantMap metadataOf(const MprisTrack& track) const {
    QVariantMap map{{QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(trackPath()))},
                    {QStringLiteral("xesam:title"), track.title}};
    if (const qlonglong length = lengthUs(); length > 0) map.insert(QStringLiteral("mpris:length"), length);
    // As a URI: an address keeps its plain spaces, which a URI may not carry.
    if (!track.url.isEmpty())
      map.insert(QStringLiteral("xesam:url"), QUrl(track.url, QUrl::TolerantMode).toString(QUrl::FullyEncoded));
    return map;
  }

  // Tells the bus what changed since it was last told.
  void announce() {
    const Shown now = current();
    QVariantMap changed;
    if (now.status != shown_.status) changed.insert(QStringLiteral("PlaybackStatus"), now.status);
    if (now.volume != shown_.volume) changed.insert(QStringLiteral("Volume"), now.volume / 100.0);
    if (now.canGoNext != shown_.canGoNext) changed.insert(QStringLiteral("CanGoNext"), now.canGoNext);
    if (now.canGoPrevious != shown_.canGoPrevious) changed.insert(QStringLiteral("CanGoPrevious"), now.canGoPrevious);
    if (now.canSeek != shown_.canSeek) changed.insert(QStringLiteral("CanSeek"), now.canSeek);
    const bool newTrack = now.track.title != shown_.track.title || now.track.url != shown_.track.url;
    if (newTrack) ++trackNumber_;
    if (newTrack || now.lengthUs != shown_.lengthUs) changed.insert(QStringLiteral("Metadata"), metadataOf(now.track));
    shown_ = now;
    if (changed.isEmpty()) return;
    QDBusMessage signal =
        QDBusMessage::createSignal(QString::fromLatin1(kPath), QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    signal << QString::fromLatin1(kPlayerInterface) << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
  }

  Player& player_;
  std::function<MprisTrack()> track_;
  const MprisDesktop& desktop_;
  Shown shown_;
  int trackNumber_ = 1;
  PlayerSubscription listening_;
};

}  // namespace

MprisName claimMprisName() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return MprisName::NoBus;
  QDBusConnectionInterface* names = bus.interface();
  if (!names) return MprisName::NoBus;
  const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
      names->registerService(QString::fromLatin1(kName), QDBusConnectionInterface::DontQueueService,
                             QDBusConnectionInterface::DontAllowReplacement);
  if (!reply.isValid()) return MprisName::NoBus;
  return reply.value() == QDBusConnectionInterface::ServiceRegistered ? MprisName::Ours : MprisName::Taken;
}

QString handOverToRunning(const QString& address) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  const QString name = QString::fromLatin1(kName);
  const QString path = QString::fromLatin1(kPath);
  // The first Telvane claims the name before it makes its window and puts
  // its player on the bus just before showing it; a call in between finds
  // no object, and is made again.
  QElapsedTimer waited;
  waited.start();
  const auto call = [&](const QString& interface, const QString& method, const QVariantList& args) -> QString {
    for (;;) {
      QDBusMessage message = QDBusMessage::createMethodCall(name, path, interface, method);
      message.setArguments(args);
      const QDBusMessage reply = bus.call(message, QDBus::Block, 5000);
      if (reply.type() != QDBusMessage::ErrorMessage) return {};
      const bool early = reply.errorName() == QStringLiteral("org.freedesktop.DBus.Error.UnknownObject") ||
                         reply.errorName() == QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");
      if (!early || waited.elapsed() > 5000)
        return reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
      QThread::msleep(20);
    }
  };
  if (!bus.isConnected()) return QStringLiteral("no session bus");
  if (!address.isEmpty()) {
    const QString failed = call(QString::fromLatin1(kPlayerInterface), QStringLiteral("OpenUri"), {address});
    if (!failed.isEmpty()) return failed;
  }
  return call(QStringLiteral("org.mpris.MediaPlayer2"), QStringLiteral("Raise"), {});
}

void flushSessionBus() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  // Messages go out in order: once the bus has answered this, all before it are out.
  bus.call(
      QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                     QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")),
      QDBus::Block, 200);
}

Mpris::Mpris(Player& player, std::function<MprisTrack()> track, MprisDesktop desktop, QObject* parent)
    : QObject(parent), desktop_(std::move(desktop)) {
  new RootAdaptor(this, desktop_);
  new PlayerAdaptor(this, player, std::move(track), desktop_);
}

bool Mpris::publish() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  return bus.isConnected() && bus.registerObject(QString::fromLatin1(kPath), this, QDBusConnection::ExportAdaptors);
}

}  // namespace tv

#include "mpris.moc"
