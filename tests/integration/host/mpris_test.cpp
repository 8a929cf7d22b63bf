// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The MPRIS player's place in a stream, over a real session bus of the test's
// own: a second connection asks as a desktop panel would, and hears the
// PropertiesChanged signals.
#include "platform/qt/mpris.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QProcess>
#include <QVariantMap>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "tests/integration/event_wait.h"
#include "tests/support/window_player.h"

namespace tv::test {
namespace {

// These strings are the address the client calls and subscribes to. They must match what the
// player publishes, or calls fail and no signal is heard.
const QString kName = QStringLiteral("org.mpris.MediaPlayer2.telvane");
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
// Milliseconds allowed for one reply or one signal.
constexpr int kWaitMs = 20000;

// The changed properties of each PropertiesChanged heard, in order.
class Heard : public QObject {
  Q_OBJECT
 public:
  std::vector<QVariantMap> changes;
 public slots:
  // PropertiesChanged carries the interface name, the map of changed values and the list of
  // invalidated names, so the map is argument 1. With fewer arguments value(1) is an invalid
  // QVariant and an empty map is stored.
  void propertiesChanged(const QDBusMessage& message) {
    changes.push_back(qdbus_cast<QVariantMap>(message.arguments().value(1)));
  }
};

class MprisSeek : public ::testing::Test {
 protected:
  // The name and object must be there before the client subscribes. A failed ASSERT here skips the
  // test body, but TearDown still runs.
  void SetUp() override {
    ASSERT_EQ(claimMprisName(), MprisName::Ours);
    ASSERT_TRUE(mpris_.publish());
    // A connection with a name of its own, not the process-wide sessionBus(), so that requests and
    // signals pass through the daemon as they would for another program.
    client_ = QDBusConnection::connectToBus(QString::fromLocal8Bit(qgetenv("DBUS_SESSION_BUS_ADDRESS")),
                                            QStringLiteral("panel"));
    ASSERT_TRUE(client_.isConnected());
    ASSERT_TRUE(client_.connect(kName, kPath, kProperties, QStringLiteral("PropertiesChanged"), &heard_,
                                SLOT(propertiesChanged(QDBusMessage))));
  }
  // The sessionBus() connection outlives the fixture, so the name and path are given back for the
  // next test to claim. Dropping "panel" lets the next SetUp open a new connection under that
  // name.
  void TearDown() override {
    QDBusConnection::sessionBus().unregisterObject(kPath);
    QDBusConnection::sessionBus().unregisterService(kName);
    QDBusConnection::disconnectFromBus(QStringLiteral("panel"));
  }

  // The reply's arguments; empty, with a failure, when none came.
  QList<QVariant> call(const QString& interface, const QString& method, const QList<QVariant>& args = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(kName, kPath, interface, method);
    message.setArguments(args);
    // Asynchronous because the player answers on this same thread: a blocking call would stop the
    // event loop that has to produce the reply.
    QDBusPendingCall pending = client_.asyncCall(message);
    if (!runEventsUntil([&] { return pending.isFinished(); }, kWaitMs)) {
      ADD_FAILURE() << method.toStdString() << ": no answer";
      return {};
    }
    EXPECT_FALSE(pending.isError()) << method.toStdString() << ": " << pending.error().message().toStdString();
    return pending.reply().arguments();
  }
  // Get wraps its result in a D-Bus variant, which is taken off here. With no answer the result is
  // an invalid QVariant, which converts to 0 or false; the failure recorded by call() is what
  // tells the two apart.
  QVariant get(const QString& property) {
    const QList<QVariant> reply = call(kProperties, QStringLiteral("Get"), {kPlayer, property});
    return reply.isEmpty() ? QVariant() : qvariant_cast<QDBusVariant>(reply.first()).variant();
  }
  QVariantMap metadata() { return qdbus_cast<QVariantMap>(get(QStringLiteral("Metadata"))); }
  // Asks over the bus every time, so the id is the one current at the call.
  QDBusObjectPath track() { return qvariant_cast<QDBusObjectPath>(metadata().value(QStringLiteral("mpris:trackid"))); }
  // Waits for a PropertiesChanged that carries `property`; its value.
  std::optional<QVariant> announced(const QString& property) {
    std::optional<QVariant> value;
    runEventsUntil(
        [&] {
          // Scans everything heard so far, and the latest value wins. A change heard before the
          // call also counts, so a test must clear the list before waiting for a newer one. On
          // timeout the result is empty.
          for (const QVariantMap& change : heard_.changes)
            if (change.contains(property)) value = change.value(property);
          return value.has_value();
        },
        kWaitMs);
    return value;
  }

  // Declared before mpris_, which is built on it and so must be destroyed first.
  WindowPlayer player_;
  Mpris mpris_{player_,
               [] {
                 return MprisTrack{QStringLiteral("Film"), QStringLiteral("http://127.0.0.1/f.m3u8")};
               },
               MprisDesktop{[](const QString&) {}, [] {}, [] {}}};
  // A placeholder without a connection until SetUp assigns the real one.
  QDBusConnection client_{QString()};
  Heard heard_;
};

TEST_F(MprisSeek, WithoutAPositionBarNothingMoves) {
  EXPECT_EQ(get(QStringLiteral("CanSeek")).toBool(), false);
  EXPECT_EQ(get(QStringLiteral("Position")).toLongLong(), 0);
  EXPECT_FALSE(metadata().contains(QStringLiteral("mpris:length")));
  // Times on the bus are in microseconds, so this is 5 s. call() waits for the reply, so a seek
  // made while answering would already be counted below.
  call(kPlayer, QStringLiteral("Seek"), {qlonglong(5'000'000)});
  call(kPlayer, QStringLiteral("SetPosition"), {QVariant::fromValue(track()), qlonglong(5'000'000)});
  EXPECT_EQ(player_.seeks(), 0);
}

TEST_F(MprisSeek, APositionBarIsAnnouncedWithItsLengthAndGoesAgain) {
  // The player takes milliseconds and a fraction: 50'000 ms at 0.5 is 25 s, read over the bus as
  // 25'000'000.
  player_.showPositionBar(50'000, 0.5);
  EXPECT_EQ(announced(QStringLiteral("CanSeek")), QVariant(true));
  const std::optional<QVariant> shown = announced(QStringLiteral("Metadata"));
  ASSERT_TRUE(shown);
  EXPECT_EQ(qdbus_cast<QVariantMap>(*shown).value(QStringLiteral("mpris:length")).toLongLong(), 50'000'000);
  EXPECT_EQ(get(QStringLiteral("Position")).toLongLong(), 25'000'000);

  // Without this the earlier CanSeek of true would satisfy the next wait at once.
  heard_.changes.clear();
  player_.showPositionBar(0, 0);
  EXPECT_EQ(announced(QStringLiteral("CanSeek")), QVariant(false));
  EXPECT_FALSE(metadata().contains(QStringLiteral("mpris:length")));
}

TEST_F(MprisSeek, SeeksMoveThePlayerWithinTheStream) {
  // A 50 s stream, each case from 25 s.
  const struct {
    const char* name;
    bool absolute;  // SetPosition, else Seek
    qlonglong us;
    bool staleTrack;
    // The fraction of the stream expected afterwards: 25 s + 10 s = 35 s of 50 s is 0.7, and 5 s
    // is 0.1. Targets outside the stream end at 0.0 or 1.0. The two extreme steps are there
    // because adding the largest qlonglong to 25'000'000 would overflow.
    double want;
  } cases[] = {
      {"forward", false, 10'000'000, false, 0.7},
      {"back past the start", false, -100'000'000, false, 0.0},
      {"forward past the end", false, 100'000'000, false, 1.0},
      {"the longest step forward", false, std::numeric_limits<qlonglong>::max(), false, 1.0},
      {"the longest step back", false, std::numeric_limits<qlonglong>::min(), false, 0.0},
      {"to a place", true, 5'000'000, false, 0.1},
      {"to past the end", true, 80'000'000, false, 1.0},
      {"in a track no longer playing", true, 5'000'000, true, 0.5},
  };
  for (const auto& c : cases) {
    // Back to the middle, since the case before may have moved the player.
    player_.showPositionBar(50'000, 0.5);
    if (c.absolute) {
      const QDBusObjectPath path = c.staleTrack ? QDBusObjectPath(QStringLiteral("/org/telvane/track/0")) : track();
      call(kPlayer, QStringLiteral("SetPosition"), {QVariant::fromValue(path), c.us});
    } else {
      call(kPlayer, QStringLiteral("Seek"), {c.us});
    }
    EXPECT_DOUBLE_EQ(player_.position(), c.want) << c.name;
    // Rounded, because the product of a fraction such as 0.7 may fall just below the whole number
    // and truncation would lose a microsecond.
    EXPECT_EQ(get(QStringLiteral("Position")).toLongLong(), std::llround(c.want * 50'000'000)) << c.name;
  }
}

}  // namespace
}  // namespace tv::test

// A session bus of the test's own: never the caller's, where a Telvane may run.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QProcess bus;
  // With --nofork the daemon stays this process's child, so terminate() reaches it; its address is
  // printed on standard output, where it is read below.
  bus.start(QStringLiteral("dbus-daemon"),
            {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
  if (!bus.waitForStarted(20000) || !bus.waitForReadyRead(20000)) {
    std::fprintf(stderr, "mpris_test: no dbus-daemon\n");
    return 1;
  }
  // Must come before the first use of sessionBus(), which reads the address when it connects.
  // trimmed() drops the line end.
  qputenv("DBUS_SESSION_BUS_ADDRESS", bus.readLine().trimmed());
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  bus.terminate();
  bus.waitForFinished(5000);
  return result;
}

#include "mpris_test.moc"
