#include "platform/qt/mpris.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QStringList>
#include <QVariantMap>
#include <algorithm>
#include <cmath>

#include "playback/player/player_component.h"

namespace tv {

namespace {

constexpr const char* kPath = "/org/mpris/MediaPlayer2";
constexpr const char* kName = "org.mpris.MediaPlayer2.telvane";
constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";

// In MPRIS's words. Only a picture that plays is "Playing": while a stream
// opens, buffers or reconnects there is nothing to pause yet.
QString playbackStatus(PlayerComponent::State s) {
  switch (s) {
    case PlayerComponent::State::Playing:
      return QStringLiteral("Playing");
    case PlayerComponent::State::Paused:
      return QStringLiteral("Paused");
    default:
      return QStringLiteral("Stopped");
  }
}

// org.mpris.MediaPlayer2: who we are. The window raises and quits through
// its own buttons only.
class RootAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
  Q_PROPERTY(bool CanQuit READ no)
  Q_PROPERTY(bool CanRaise READ no)
  Q_PROPERTY(bool HasTrackList READ no)
  Q_PROPERTY(QString Identity READ identity)
  Q_PROPERTY(QString DesktopEntry READ desktopEntry)
  Q_PROPERTY(QStringList SupportedUriSchemes READ none)
  Q_PROPERTY(QStringList SupportedMimeTypes READ none)

 public:
  explicit RootAdaptor(QObject* parent) : QDBusAbstractAdaptor(parent) {}
  bool no() const { return false; }
  QString identity() const { return QStringLiteral("Telvane"); }
  QString desktopEntry() const { return QStringLiteral("org.telvane.Telvane"); }
  QStringList none() const { return {}; }

 public slots:
  void Raise() {}
  void Quit() {}
};

// org.mpris.MediaPlayer2.Player: the strip's buttons and volume, and the
// name plate as what plays. No seeking, no track list, one rate.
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
  Q_PROPERTY(bool CanSeek READ no)
  Q_PROPERTY(bool CanControl READ yes)

 public:
  PlayerAdaptor(QObject* parent, PlayerComponent& player, std::function<QString()> title)
      : QDBusAbstractAdaptor(parent), player_(player), title_(std::move(title)) {
    // Queued: a handler names the channel on the plate after it has set the
    // player's address, and both are read once the handler is done.
    connect(&player_, &PlayerComponent::repaintNeeded, this, &PlayerAdaptor::announce, Qt::QueuedConnection);
    shown_ = current();
  }

  QString status() const { return playbackStatus(player_.state()); }
  double one() const { return 1.0; }
  void ignoreRate(double) {}
  QVariantMap metadata() const {
    return {{QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(trackPath()))},
            {QStringLiteral("xesam:title"), title_()}};
  }
  double volume() const { return player_.volume() / 100.0; }
  void setVolume(double v) {
    if (std::isfinite(v)) player_.setVolume(static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 100)));
  }
  qlonglong position() const { return 0; }
  bool no() const { return false; }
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
  void Seek(qlonglong) {}
  void SetPosition(const QDBusObjectPath&, qlonglong) {}
  void OpenUri(const QString&) {}

 signals:
  void Seeked(qlonglong position);

 private:
  struct Shown {
    QString status;
    int volume = 0;
    QString title;
    bool canGoNext = false, canGoPrevious = false;
  };
  Shown current() const { return {status(), player_.volume(), title_(), canGoNext(), canGoPrevious()}; }
  Mpris& owner() const { return *static_cast<Mpris*>(parent()); }
  bool canStep(int by) const { return owner().canStep && owner().canStep(by); }
  void step(int by) {
    if (canStep(by)) owner().step(by);
  }
  // A new title is a new track for whoever shows it.
  QString trackPath() const { return QStringLiteral("/org/telvane/track/%1").arg(track_); }

  // Tells the bus what changed since it was last told.
  void announce() {
    const Shown now = current();
    QVariantMap changed;
    if (now.status != shown_.status) changed.insert(QStringLiteral("PlaybackStatus"), now.status);
    if (now.volume != shown_.volume) changed.insert(QStringLiteral("Volume"), volume());
    if (now.canGoNext != shown_.canGoNext) changed.insert(QStringLiteral("CanGoNext"), now.canGoNext);
    if (now.canGoPrevious != shown_.canGoPrevious) changed.insert(QStringLiteral("CanGoPrevious"), now.canGoPrevious);
    if (now.title != shown_.title) {
      ++track_;
      changed.insert(QStringLiteral("Metadata"), metadata());
    }
    shown_ = now;
    if (changed.isEmpty()) return;
    QDBusMessage signal =
        QDBusMessage::createSignal(QString::fromLatin1(kPath), QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    signal << QString::fromLatin1(kPlayerInterface) << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
  }

  PlayerComponent& player_;
  std::function<QString()> title_;
  Shown shown_;
  int track_ = 1;
};

}  // namespace

Mpris::Mpris(PlayerComponent& player, std::function<QString()> title, QObject* parent) : QObject(parent) {
  new RootAdaptor(this);
  new PlayerAdaptor(this, player, std::move(title));
}

bool Mpris::publish() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  if (!bus.registerObject(QString::fromLatin1(kPath), this, QDBusConnection::ExportAdaptors)) return false;
  const QString name = QString::fromLatin1(kName);
  if (bus.registerService(name) ||
      bus.registerService(name + QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid())))
    return true;
  bus.unregisterObject(QString::fromLatin1(kPath));
  return false;
}

}  // namespace tv

#include "mpris.moc"
