// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The player against real libvlc, real streams made by ffmpeg and a real
// HTTP server on loopback.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/net/curl_stream.h"
#include "platform/qt/control_strip.h"
#include "platform/qt/gl_yuv_converter.h"
#include "platform/qt/player_view.h"
#include "playback/player/player_component.h"
#include "tests/integration/event_wait.h"
#include "tests/integration/listening.h"
#include "tests/integration/stream_fixtures.h"

namespace fs = std::filesystem;
using State = tv::PlayerComponent::State;

using tv::test::Colour;
using tv::test::kGreen;
using tv::test::kRed;
using tv::test::near;
using tv::test::readFile;

namespace {

// A listening socket that never accepts: connections succeed, no byte comes back.
struct SilentServer {
  int fd = -1;
  int port = 0;
  SilentServer() {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd, 16);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
  }
  ~SilentServer() { ::close(fd); }
  // True once a connection waits to be accepted (it never is).
  bool connected(int limitMs) const {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, limitMs) == 1;
  }
};

int refusedPort() {
  SilentServer s;  // bound and then closed: nobody listens there
  return s.port;
}

class PlayerTest : public ::testing::Test {
 public:
  static std::string url(const std::string& path) { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "player_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) app_ = new QGuiApplication(argc, argv);

    ASSERT_TRUE(tv::test::makeStreams());
    const fs::path streams = TELVANE_STREAMS;
    for (const char* f : {"pink709.ts", "pink601.ts", "pinkfull.ts", "red.wmv", "short.ts", "green.ts"})
      files_[f] = readFile(streams / f);
    files_["green clip.ts"] = files_["green.ts"];  // a file name with a space

    server_ = new httplib::Server;
    server_->Get(R"(/media/(.+))", [](const httplib::Request& req, httplib::Response& res) {
      const auto it = files_.find(req.matches[1]);
      if (it == files_.end()) {
        res.status = 404;
        return;
      }
      res.set_content(it->second, it->first.ends_with(".ts") ? "video/mp2t" : "video/x-ms-asf");
    });
    server_->Get(R"(/(\w+)\.asx)", [](const httplib::Request& req, httplib::Response& res) {
      const std::map<std::string, std::string> entries = {
          {"red", "red.wmv"}, {"green", "green.ts"}, {"dead", "missing.wmv"}};
      const std::string name = req.matches[1];
      if (name == "garbage")
        return res.set_content(std::string("\x01\x02not a playlist\xff\xfe", 18), "video/x-ms-asf");
      const auto it = entries.find(name);
      if (it == entries.end()) {
        res.status = 404;
        return;
      }
      res.set_content("<asx version=\"3.0\"><entry><ref href=\"" + url("/media/" + it->second) + "\"/></entry></asx>\n",
                      "video/x-ms-asf");
    });
    server_->Get("/live.ts", [](const httplib::Request&, httplib::Response& res) { servePaced(res, -1); });
    // A live channel that drops: connections are cut 2 s after the first one
    // began, and refused for three seconds after that, so that libvlc's own
    // retry fails too even when it comes late (the picture buffered before the
    // cut plays on for a while); later connections are served.
    server_->Get("/dropping.ts", [](const httplib::Request&, httplib::Response& res) {
      const auto now = std::chrono::steady_clock::now();
      ++dropRequests_;
      std::call_once(dropOnce_, [&] { dropStart_ = now; });
      const double since = std::chrono::duration<double>(now - dropStart_).count();
      if (since < 2.0) return servePaced(res, 2.0 - since);
      if (since < 5.0) {
        res.status = 503;
        return;
      }
      servePaced(res, -1);
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    serverThread_ = new std::thread([] { server_->listen_after_bind(); });
    tv::test::waitUntilListening(*server_);
  }

  // The TS at real-time pace with no length, as a live channel; cut after
  // `cutAfter` seconds unless that is negative.
  static void servePaced(httplib::Response& res, double cutAfter) {
    const auto begin = std::chrono::steady_clock::now();
    res.set_chunked_content_provider("video/mp2t", [cutAfter, begin](size_t offset, httplib::DataSink& sink) {
      const std::string& ts = files_["green.ts"];
      const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
      if (cutAfter >= 0 && elapsed > cutAfter) return false;
      if (offset >= ts.size()) {
        sink.done();
        return true;
      }
      // Half a second ahead, so that the player can start at once.
      const auto due = std::min(ts.size(), size_t((elapsed + 0.5) / 8.0 * double(ts.size())));
      if (due > offset) sink.write(ts.data() + offset, due - offset);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      return true;
    });
  }

  static void TearDownTestSuite() {
    server_->stop();
    serverThread_->join();
    delete serverThread_;
    delete server_;
  }

  static tv::PlayerOptions options(int openTimeoutMs = 15000) {
    tv::PlayerOptions o;
    o.streams = std::make_shared<tv::CurlStreamOpener>();
    o.vlcArgs = {"--aout=adummy"};
    o.session.openTimeoutMs = openTimeoutMs;
    o.session.reconnectDelayMs = 200;
    return o;
  }

  // Runs the UI thread's events until `done` holds; the limit only keeps a
  // broken build from hanging, and is sized for a loaded two-core machine
  // running the sanitizer build.
  static bool waitFor(const std::function<bool()>& done, int limitMs = 30000) {
    return tv::test::runEventsUntil(done, limitMs);
  }

  static void expectPlays(tv::PlayerComponent& p, const Colour& c) {
    const qint64 before = p.framesShown();
    // Frames can arrive a moment before the player has counted them as its own
    // stream's (on a loaded machine): wait for both.
    ASSERT_TRUE(waitFor([&] { return p.framesShown() >= before + 3 && p.state() == State::Playing; }))
        << p.statusText();
    const QImage f = p.currentFrame();
    ASSERT_FALSE(f.isNull());
    EXPECT_EQ(f.format(), QImage::Format_RGB32);
    EXPECT_TRUE(near(f.pixel(f.width() / 2, f.height() / 2), c))
        << c.name << " " << std::hex << f.pixel(f.width() / 2, f.height() / 2);
  }

  static inline QGuiApplication* app_ = nullptr;
  static inline std::map<std::string, std::string> files_;
  static inline httplib::Server* server_ = nullptr;
  static inline std::thread* serverThread_ = nullptr;
  static inline int port_ = 0;
  static inline std::once_flag dropOnce_;
  static inline std::chrono::steady_clock::time_point dropStart_;
  static inline std::atomic<int> dropRequests_{0};
};

struct GoodCase {
  const char* name;
  const char* path;
  Colour colour;
};
void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }

class PlayerPlays : public PlayerTest, public ::testing::WithParamInterface<GoodCase> {};

TEST_P(PlayerPlays, DeliversFramesOfTheStreamColour) {
  tv::PlayerComponent player(options());
  int frames = 0;
  QObject::connect(&player, &tv::PlayerComponent::frameReady, [&] { ++frames; });
  QElapsedTimer t;
  t.start();
  player.setURL(url(GetParam().path), tv::AddressOrigin::Server);
  ASSERT_TRUE(waitFor([&] { return player.framesShown() > 0; })) << player.statusText();
  std::printf("[ first frame ] %s after %lld ms\n", GetParam().path, static_cast<long long>(t.elapsed()));
  expectPlays(player, GetParam().colour);
  EXPECT_GT(frames, 0);
  EXPECT_EQ(player.statusText(), "Playing");
  // Decoded at the picture's own size (the decoders pad their buffers), or
  // at least shown at its aspect.
  ASSERT_TRUE(waitFor([&] { return player.currentFrame().size() == QSize(320, 240); }, 15000))
      << player.currentFrame().width() << "x" << player.currentFrame().height();
  // The decoder's own picture, handed over by the engine's video output, not
  // a copy in the frame buffer's pool (where libvlc's callback output puts it
  // when that output is not found or declines).
  const tv::PlayerFrame latest = player.latestFrame();
  ASSERT_TRUE(latest.picture);
  EXPECT_TRUE(latest.picture->bytes.empty());
}

INSTANTIATE_TEST_SUITE_P(Streams, PlayerPlays,
                         ::testing::Values(GoodCase{"AsxToWmv", "/red.asx", kRed},
                                           GoodCase{"AsxToTs", "/green.asx", kGreen},
                                           GoodCase{"SpaceInFileName", "/media/green clip.ts", kGreen}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ColourCase {
  const char* name;
  const char* file;
  QSize picture;
};
void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }

// Mesa's software renderer compiles its shaders with LLVM, which under the
// sanitizers' slow unwinder takes minutes, and unloads its driver before the
// leak report, which then cannot name it: the GPU cases run in the plain tree.
#ifdef __SANITIZE_ADDRESS__
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// The view's picture path, forced as a test machine forces it ("cpu": libyuv,
// "gpu": OpenGL, which under Xvfb is llvmpipe). Skips where no OpenGL
// context can be made at all (no display), and in the sanitizer tree.
class PicturePathForced {
 public:
  explicit PicturePathForced(const std::string& path) : gpu_(path == "gpu") {
    qputenv("TELVANE_PICTURE_PATH", path.c_str());
  }
  ~PicturePathForced() { qunsetenv("TELVANE_PICTURE_PATH"); }
  bool available() const { return !gpu_ || (!kSanitized && tv::GlYuvConverter::create() != nullptr); }
  bool gpu() const { return gpu_; }

 private:
  bool gpu_;
};

const auto kPaths = ::testing::Values(std::string("cpu"), std::string("gpu"));

class PlayerColours : public PlayerTest, public ::testing::WithParamInterface<std::tuple<ColourCase, std::string>> {};

// The whole path: libvlc's planes at the picture's size, scaled and converted
// where the window paints them, in the stream's colour matrix and range.
TEST_P(PlayerColours, PaintsTheColourTheStreamWasMadeFrom) {
  // Not a structured binding: clang 14 cannot capture one in the lambdas below.
  const auto& c = std::get<0>(GetParam());
  const PicturePathForced forced(std::get<1>(GetParam()));
  if (!forced.available()) GTEST_SKIP() << "no OpenGL context here, or a sanitizer build";
  tv::PlayerComponent player(options());
  player.setURL(url(std::string("/media/") + c.file), tv::AddressOrigin::Server);
  ASSERT_TRUE(waitFor([&] { return player.framesShown() > 3 && player.state() == State::Playing; }))
      << player.statusText();
  // The picture's size comes from libvlc a few frames in.
  ASSERT_TRUE(waitFor([&] { return player.currentFrame().size() == c.picture; }, 10000))
      << player.currentFrame().width() << "x" << player.currentFrame().height();
  QImage canvas(640, 400, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  tv::PlayerView view(player, tv::StripPlacement::Below);
  {
    QPainter p(&canvas);
    view.paint(p, canvas.rect());
  }
  EXPECT_EQ(view.drawsOnGpu(), forced.gpu());
  const QRect picture = view.pictureArea(canvas.size());
  ASSERT_FALSE(picture.isEmpty());
  EXPECT_NEAR(double(picture.width()) / picture.height(), double(c.picture.width()) / c.picture.height(), 0.02);
  const QRgb px = canvas.pixel(picture.center());
  EXPECT_NEAR(qRed(px), 220, 6) << std::hex << px;
  EXPECT_NEAR(qGreen(px), 60, 6) << std::hex << px;
  EXPECT_NEAR(qBlue(px), 140, 6) << std::hex << px;
}

INSTANTIATE_TEST_SUITE_P(
    Streams, PlayerColours,
    ::testing::Combine(::testing::Values(ColourCase{"Bt709At1080", "pink709.ts", QSize(1920, 1080)},
                                         ColourCase{"Bt601At576", "pink601.ts", QSize(720, 576)},
                                         ColourCase{"FullRangeAt480", "pinkfull.ts", QSize(640, 480)}),
                       kPaths),
    [](const auto& info) { return std::string(std::get<0>(info.param).name) + "On" + std::get<1>(info.param); });

struct BadCase {
  const char* name;
  std::function<std::string()> address;
  const char* says;  // the status, in the cause table's plain words
  // The player's own watchdog: only the silent server needs it to fail. It
  // also bounds the next address's opening, so it is not made short.
  int openTimeoutMs = 15000;
  // The others fail from what libvlc reports, well before the watchdog would.
  int failsWithinMs = 10000;
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class PlayerFails : public PlayerTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(PlayerFails, SaysWhyItCannotPlayAndThenPlaysTheNextAddress) {
  SilentServer silent;
  tv::PlayerComponent player(options(GetParam().openTimeoutMs));
  std::string address = GetParam().address();
  if (address == "silent") address = "http://127.0.0.1:" + std::to_string(silent.port) + "/kestrix.asx";
  player.setURL(address, tv::AddressOrigin::Server);
  ASSERT_TRUE(waitFor([&] { return player.state() == State::CannotPlay; }, GetParam().failsWithinMs))
      << address << ": " << player.statusText();
  EXPECT_EQ(player.statusText(), std::string("Cannot play: ") + GetParam().says);
  EXPECT_EQ(player.framesShown(), 0);

  player.setURL(url("/red.asx"), tv::AddressOrigin::Server);
  expectPlays(player, kRed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlayerFails,
    ::testing::Values(
        BadCase{"NotFound", [] { return PlayerTest::url("/nothing.asx"); }, "not on the server"},
        BadCase{"RefusedPort", [] { return "http://127.0.0.1:" + std::to_string(refusedPort()) + "/a.asx"; },
                "the server refused the connection"},
        BadCase{"GarbagePlaylist", [] { return PlayerTest::url("/garbage.asx"); }, "the playlist could not be read"},
        BadCase{"PlaylistEntryMissing", [] { return PlayerTest::url("/dead.asx"); }, "not on the server"},
        BadCase{"SilentServer", [] { return std::string("silent"); }, "no answer", 8000, 30000},
        BadCase{"EmptyAddress", [] { return std::string(); }, "no address"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, LiveStreamThatDropsIsReopened) {
  tv::PlayerComponent player(options());
  player.setURL(url("/dropping.ts"), tv::AddressOrigin::Server);
  expectPlays(player, kGreen);
  ASSERT_TRUE(waitFor([&] { return player.state() == State::Reconnecting; })) << player.statusText();
  EXPECT_TRUE(player.statusText().starts_with("The stream was lost; reconnecting (1/5)")) << player.statusText();
  ASSERT_TRUE(waitFor([&] { return player.state() == State::Playing; })) << player.statusText();
  expectPlays(player, kGreen);
  // The first connection and at least one reopening (the stream is read by
  // our own client, which does not retry behind the player's back).
  EXPECT_GE(dropRequests_.load(), 2);
}

class PlayerEnds : public PlayerTest, public ::testing::WithParamInterface<GoodCase> {};

TEST_P(PlayerEnds, AClipEndsAsStopped) {
  tv::PlayerComponent player(options());
  player.setURL(url(GetParam().path), tv::AddressOrigin::Server);
  expectPlays(player, GetParam().colour);
  ASSERT_TRUE(waitFor([&] { return player.state() == State::Stopped; })) << player.statusText();
  EXPECT_EQ(player.statusText(), "Ended");
}

INSTANTIATE_TEST_SUITE_P(Clips, PlayerEnds,
                         ::testing::Values(GoodCase{"WithDuration", "/media/red.wmv", kRed},
                                           // MPEG-TS carries no duration: what tells its end from
                                           // a drop is the length the server announced for the body.
                                           GoodCase{"WithoutADuration", "/media/short.ts", kGreen}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, NewAddressReplacesTheOldAtOnce) {
  tv::PlayerComponent player(options());
  player.setURL(url("/red.asx"), tv::AddressOrigin::Server);
  player.setURL(url("/green.asx"), tv::AddressOrigin::Server);
  expectPlays(player, kGreen);
  // No late picture of the first address may come through: each of the next frames is green.
  int checked = 0;
  const auto each = QObject::connect(&player, &tv::PlayerComponent::frameReady, [&] {
    EXPECT_TRUE(tv::test::shows(player.currentFrame(), kGreen)) << "frame " << checked;
    ++checked;
  });
  EXPECT_TRUE(waitFor([&] { return checked >= 10; })) << player.statusText();
  QObject::disconnect(each);
}

TEST_F(PlayerTest, DestroyedWhileOpeningASilentServer) {
  SilentServer silent;
  auto player = std::make_unique<tv::PlayerComponent>(options());
  player->setURL("http://127.0.0.1:" + std::to_string(silent.port) + "/x.asx", tv::AddressOrigin::Server);
  // Our client is connected and waits for an answer that never comes.
  ASSERT_TRUE(waitFor([&] { return player->state() == State::Opening; }, 10000)) << player->statusText();
  ASSERT_TRUE(silent.connected(10000));
  QElapsedTimer t;
  t.start();
  player.reset();
  // It does not wait for the server (a hang would last until the test's time-out).
  EXPECT_LT(t.elapsed(), 5000);
  // What libvlc had queued for the dead player is delivered now, and dropped
  // (a sanitizer run sees any use).
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

class PlayerShape : public PlayerTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(PlayerShape, PaintsThePictureWithItsAspectAndTheStripBelow) {
  const PicturePathForced forced(GetParam());
  if (!forced.available()) GTEST_SKIP() << "no OpenGL context here, or a sanitizer build";
  tv::PlayerComponent player(options());
  player.setURL(url("/green.asx"), tv::AddressOrigin::Server);
  expectPlays(player, kGreen);
  QImage canvas(900, 300, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  const QRect area(50, 0, 800, 300);
  tv::PlayerView view(player, tv::StripPlacement::Below);
  {
    QPainter p(&canvas);
    view.paint(p, area);
  }
  const int videoMid = (300 - tv::kStripHeight) / 2;
  EXPECT_TRUE(near(canvas.pixel(450, videoMid), kGreen));      // centre: the picture
  EXPECT_EQ(canvas.pixel(60, videoMid), qRgb(0, 0, 0));        // left bar
  EXPECT_EQ(canvas.pixel(840, videoMid), qRgb(0, 0, 0));       // right bar
  EXPECT_EQ(canvas.pixel(20, videoMid), qRgb(255, 255, 255));  // nothing outside the area
  const QRgb strip = canvas.pixel(area.left() + 100, 300 - 3);
  EXPECT_LT(qRed(strip) + qGreen(strip), 2 * 0x40) << "the strip is dark";
  // A 4:3 picture in a 800 x 276 video area is 368 px wide.
  int left = 0;
  while (left < 900 && !near(canvas.pixel(left, videoMid), kGreen)) ++left;
  EXPECT_NEAR(left, 50 + (800 - 368) / 2, 2);
  EXPECT_EQ(view.drawsOnGpu(), forced.gpu());
}

INSTANTIATE_TEST_SUITE_P(Paths, PlayerShape, kPaths, [](const auto& info) { return info.param; });

TEST_F(PlayerTest, StripButtonsAndKeysPauseStopPlayAndMute) {
  tv::PlayerComponent player(options());
  tv::PlayerView view(player, tv::StripPlacement::Below);
  player.setURL(url("/live.ts"), tv::AddressOrigin::Server);
  const QSize area(640, 480);
  expectPlays(player, kGreen);
  const tv::StripLayout l = view.layout(area);
  const auto click = [&](const QRect& r) {
    view.press(r.center(), area);
    view.release(r.center(), area);
  };
  click(l.playPause);
  ASSERT_TRUE(waitFor([&] { return player.state() == State::Paused; })) << player.statusText();
  click(l.playPause);
  ASSERT_TRUE(waitFor([&] { return player.state() == State::Playing; })) << player.statusText();
  ASSERT_TRUE(view.key(tv::PlayerKey::TogglePause));
  ASSERT_TRUE(waitFor([&] { return player.state() == State::Paused; })) << player.statusText();
  ASSERT_TRUE(view.key(tv::PlayerKey::TogglePause));
  ASSERT_TRUE(waitFor([&] { return player.state() == State::Playing; })) << player.statusText();
  click(l.stop);
  EXPECT_EQ(player.state(), State::Stopped);
  EXPECT_EQ(player.statusText(), "Stopped");
  // Stopped is black, not the last picture, and stays so while libvlc stops.
  const auto picture = [&] {
    QImage canvas(area, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    view.paint(p, QRect(QPoint(), area));
    return canvas.pixel(l.video.center());
  };
  waitFor([] { return false; }, 200);
  EXPECT_EQ(picture(), qRgb(0, 0, 0));
  click(l.playPause);
  expectPlays(player, kGreen);
  EXPECT_TRUE(near(picture(), kGreen));

  click(l.mute);
  EXPECT_TRUE(player.muted());
  // A press that leaves the button before the release is no click.
  view.press(l.mute.center(), area);
  view.release(l.stop.center(), area);
  EXPECT_TRUE(player.muted());
  EXPECT_EQ(player.state(), State::Playing);
  view.key(tv::PlayerKey::ToggleMute);
  EXPECT_FALSE(player.muted());

  // Dragging the volume slider follows the pointer and stops at its ends; the keys step it.
  view.press(QPointF(l.volume.left(), l.volume.center().y()), area);
  EXPECT_EQ(player.volume(), 0);
  view.move(QPointF(l.volume.right() + 50, l.volume.center().y()), area, true);
  EXPECT_EQ(player.volume(), 100);
  view.release(QPointF(l.volume.right() + 50, l.volume.center().y()), area);
  view.key(tv::PlayerKey::VolumeUp);
  EXPECT_EQ(player.volume(), 100);
  view.key(tv::PlayerKey::VolumeDown);
  view.key(tv::PlayerKey::VolumeDown);
  EXPECT_EQ(player.volume(), 100 - 2 * tv::kVolumeStep);
}

}  // namespace

TEST(ControlStripLayout, StatusEndsBeforeWhatCoversTheStrip) {
  for (const int width : {120, 260, 400, 539, 1000, 1920}) {
    for (const bool withPosition : {false, true}) {
      const int coveredFrom = width * 3 / 5;
      const tv::StripLayout l =
          tv::layoutStrip(QSize(width, 361), withPosition, coveredFrom, tv::StripPlacement::Below);
      SCOPED_TRACE(testing::Message() << width << (withPosition ? " with position" : ""));
      EXPECT_EQ(l.strip.bottom(), 360);
      EXPECT_EQ(l.video.height() + l.strip.height(), 361);
      EXPECT_LE(l.status.left() + l.status.width(), std::max(coveredFrom, l.status.left()));
      if (width >= 400) {
        for (const QRect& r : {l.playPause, l.stop, l.mute, l.volume, l.fullScreen, l.position, l.status})
          EXPECT_LE(r.left() + r.width(), coveredFrom);
        EXPECT_GT(l.status.width(), 0);
      }
      if (width >= 1000) {
        EXPECT_EQ(l.position.isEmpty(), !withPosition);
      }
      EXPECT_EQ(tv::partAt(l, l.stop.center()), tv::StripPart::Stop);
      EXPECT_EQ(tv::partAt(l, l.fullScreen.center()), tv::StripPart::FullScreen);
      EXPECT_EQ(tv::partAt(l, QPointF(l.stop.left() + l.stop.width(), l.stop.center().y())),
                l.mute.left() == l.stop.left() + l.stop.width() ? tv::StripPart::Mute : tv::StripPart::None);
    }
  }
  // Over the picture, the picture keeps the whole area; hidden, there is no strip to hit.
  const tv::StripLayout over = tv::layoutStrip(QSize(800, 600), false, 800, tv::StripPlacement::Over);
  EXPECT_EQ(over.video, QRect(0, 0, 800, 600));
  EXPECT_EQ(over.strip, QRect(0, 600 - tv::kStripHeight, 800, tv::kStripHeight));
  const tv::StripLayout hidden = tv::layoutStrip(QSize(800, 600), false, 800, tv::StripPlacement::Hidden);
  EXPECT_EQ(hidden.video, QRect(0, 0, 800, 600));
  EXPECT_TRUE(hidden.strip.isEmpty());
  EXPECT_EQ(tv::partAt(hidden, QPointF(10, 590)), tv::StripPart::None);
}
