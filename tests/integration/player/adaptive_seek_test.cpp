// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// HLS on demand through the whole player, against real libvlc and a real HTTP
// server on loopback: a position bar from the playlist's length, and a seek
// that plays on from the new place. A live stream has no bar.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/net/curl_stream.h"
#include "playback/player/player_component.h"
#include "tests/integration/event_wait.h"
#include "tests/integration/listening.h"
#include "tests/integration/stream_fixtures.h"

namespace fs = std::filesystem;
using State = tv::PlayerComponent::State;

namespace {

constexpr tv::test::Colour kBlue{"blue", 0, 0, 254};

class AdaptiveSeek : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "adaptive_seek_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
    const std::string make = std::string("bash ") + TELVANE_MAKE_ADAPTIVE + " " + TELVANE_ADAPTIVE_MEDIA;
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    // The same segments without an end: a live stream.
    live_ = fs::temp_directory_path() / ("telvane-live-" + std::to_string(::getpid()) + ".m3u8");
    std::ofstream out(live_);
    out << "#EXTM3U\n#EXT-X-TARGETDURATION:1\n";
    for (int n = 0; n < 50; ++n) out << "#EXTINF:1,\n/vod/seg" << n << ".ts\n";
    out.close();
    server_ = new httplib::Server;
    server_->set_mount_point("/", TELVANE_ADAPTIVE_MEDIA);
    server_->Get("/live.m3u8", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(tv::test::readFile(live_), "application/vnd.apple.mpegurl");
    });
    port_ = tv::test::serveOnLoopback(*server_, thread_);
    ASSERT_GT(port_, 0);
  }
  static void TearDownTestSuite() {
    if (!server_) return;
    tv::test::stopServing(*server_, thread_);
    delete server_;
    server_ = nullptr;
    fs::remove(live_);
  }

  static std::string url(const std::string& path) { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  static tv::PlayerOptions options() {
    tv::PlayerOptions o;
    o.streams = std::make_shared<tv::CurlStreamOpener>();
    o.vlcArgs = {"--aout=adummy"};
    return o;
  }
  // Sized for a loaded machine under the sanitizer.
  static bool waitFor(const std::function<bool()>& done, int limitMs = 30000) {
    return tv::test::runEventsUntil(done, limitMs);
  }

  static inline fs::path live_;
  static inline httplib::Server* server_ = nullptr;
  static inline std::thread thread_;
  static inline int port_ = 0;
};

// Red for 40 of its 50 s, then blue: a seek to 90 % shows blue, and the
// position goes on from there rather than from where it was.
TEST_F(AdaptiveSeek, OnDemandHasAPositionBarAndASeekPlaysFromThere) {
  tv::PlayerComponent player(options());
  player.setURL(url("/vod/index.m3u8"), tv::AddressOrigin::Server);
  ASSERT_TRUE(waitFor([&] {
    return player.state() == State::Playing && tv::test::shows(player.currentFrame(), tv::test::kRed);
  })) << player.statusText();
  EXPECT_TRUE(player.hasPositionBar());
  EXPECT_EQ(player.lengthMs(), 50000);
  ASSERT_LT(player.position(), 0.5);
  player.seek(0.9);
  ASSERT_TRUE(waitFor([&] { return tv::test::shows(player.currentFrame(), kBlue) && player.position() > 0.9; }))
      << player.statusText() << ", at " << player.position();
  EXPECT_LT(player.position(), 0.97);
  EXPECT_EQ(player.state(), State::Playing) << player.statusText();
  // Back again: red.
  player.seek(0.1);
  EXPECT_TRUE(waitFor([&] {
    return tv::test::shows(player.currentFrame(), tv::test::kRed) && player.position() > 0.1;
  })) << player.statusText()
      << ", at " << player.position();
  EXPECT_LT(player.position(), 0.3);
}

TEST_F(AdaptiveSeek, ALiveStreamHasNoPositionBar) {
  tv::PlayerComponent player(options());
  player.setURL(url("/live.m3u8"), tv::AddressOrigin::Server);
  ASSERT_TRUE(waitFor([&] { return player.state() == State::Playing && player.framesShown() > 10; }))
      << player.statusText();
  EXPECT_FALSE(player.hasPositionBar());
  EXPECT_EQ(player.position(), 0.0);
}

}  // namespace
