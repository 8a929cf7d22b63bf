// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The player's controls while a server holds its answer: they reach libvlc at
// once, not after the network lets go.
#include <gtest/gtest.h>
#include <httplib.h>

#include <QGuiApplication>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/net/curl_stream.h"
#include "playback/player/player_component.h"
#include "tests/integration/event_wait.h"
#include "tests/integration/listening.h"

namespace {

// Answers /held.asx only when let go; every request is counted first.
class HoldingServer {
 public:
  HoldingServer() {
    server_.Get("/held.asx", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      ++requests_;
      released_.wait(lock, [this] { return free_; });
      res.set_content("<asx><entry><ref href=\"http://127.0.0.1:1/x.ts\"/></entry></asx>", "video/x-ms-asf");
    });
    port_ = tv::test::serveOnLoopback(server_, thread_);
  }
  ~HoldingServer() {
    letGo();
    tv::test::stopServing(server_, thread_);
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  void letGo() {
    {
      std::lock_guard lock(mutex_);
      free_ = true;
    }
    released_.notify_all();
  }

 private:
  httplib::Server server_;
  std::mutex mutex_;
  std::condition_variable released_;
  int requests_ = 0;
  bool free_ = false;
  int port_ = 0;
  std::thread thread_;
};

TEST(ControlDuringOpen, VolumeReachesLibvlcWhileTheServerHoldsItsAnswer) {
  static int argc = 1;
  static char name[] = "control_during_open_test";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);  // shared with the other player tests
  HoldingServer server;
  tv::PlayerOptions options;
  options.streams = std::make_shared<tv::CurlStreamOpener>();
  options.vlcArgs = {"--aout=amem"};       // a silent output that keeps and reports its volume
  options.session.openTimeoutMs = 120000;  // the session waits; only the control is watched
  tv::PlayerComponent player(options);

  // libvlc takes a volume before anything is opened.
  std::optional<int> reported;
  player.setVolume(40);
  player.askEngineVolume([&](int v) { reported = v; });
  ASSERT_TRUE(tv::test::runEventsUntil([&] { return reported.has_value(); }, 30000));
  ASSERT_EQ(*reported, 40);

  player.setURL(server.url("/held.asx"), tv::AddressOrigin::Server);
  ASSERT_TRUE(tv::test::runEventsUntil([&] { return server.requests() == 1; }, 30000));
  player.setVolume(23);
  reported.reset();
  player.askEngineVolume([&](int v) { reported = v; });
  // Behind the held request this would wait for the client's own time-out
  // (15 s); the limit is for a loaded machine running the sanitizer build.
  EXPECT_TRUE(tv::test::runEventsUntil([&] { return reported.has_value(); }, 8000));
  EXPECT_EQ(reported.value_or(-2), 23);
  EXPECT_EQ(server.requests(), 1);  // still held: the answer never came
  EXPECT_EQ(player.state(), tv::PlayerComponent::State::Opening);
  server.letGo();
}

}  // namespace
