// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The player's own way to server addresses, against real libvlc and a real
// HTTP server on loopback: playlists read by our reader, entries vetted,
// redirects vetted, network waits that end at once, and no sound device.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/curl_stream.h"
#include "playback/player/player_component.h"
#include "tests/integration/event_wait.h"
#include "tests/integration/listening.h"
#include "tests/integration/stream_fixtures.h"

namespace fs = std::filesystem;
using State = tv::PlayerComponent::State;

using tv::test::readFile;

namespace {

std::string utf16le(const std::string& ascii) {
  std::string out = "\xFF\xFE";
  for (const char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

// Watches one file for any open or read, by anyone.
class FileWatch {
 public:
  explicit FileWatch(const fs::path& file) : fd_(inotify_init1(IN_NONBLOCK)) {
    inotify_add_watch(fd_, file.c_str(), IN_OPEN | IN_ACCESS);
  }
  ~FileWatch() { close(fd_); }
  bool touched() const {
    char buffer[4096];
    return read(fd_, buffer, sizeof buffer) > 0;
  }

 private:
  int fd_;
};

class PlaylistPath : public ::testing::Test {
 public:
  static std::string url(const std::string& path) { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "playlist_path_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
    dir_ = fs::temp_directory_path() / ("telvane-playlist-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    ASSERT_TRUE(tv::test::makeStreams());
    const fs::path streams = TELVANE_STREAMS;
    const fs::path green = streams / "green-6s.ts";
    media_ = readFile(green);
    wmv_ = readFile(streams / "green.wmv");
    // A local file that no server may make the player open.
    secret_ = dir_ / "secret.ts";
    fs::copy_file(green, secret_);
    const std::string local = "file://" + secret_.string();

    server_ = new httplib::Server;
    port_ = server_->bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    const auto asx = [](const std::string& body) {
      return [body](const httplib::Request&, httplib::Response& res) { res.set_content(body, "video/x-ms-asf"); };
    };
    // UTF-16 with a BOM, a BASE, a local file first, then an ENTRYREF whose
    // first entry is missing and whose second plays.
    server_->Get("/chain.asx",
                 asx(utf16le("<ASX version=\"3.0\"><BASE HREF=\"" + url("/media/") + "\"/><Entry><Ref href=\"" + local +
                             "\"/></Entry><EntryRef HREF=\"/more.asx\"/></ASX>")));
    server_->Get("/more.asx", asx("<asx><entry><ref href=\"missing.ts\"/></entry><entry><ref href=\"/media/green.ts\"/>"
                                  "</entry></asx>"));
    server_->Get("/only-local.asx", asx("#EXTM3U\r\n" + local + "\r\nv4l2://\r\nudp://@:5004\r\n"));
    server_->Get("/to-local.asx",
                 [local](const httplib::Request&, httplib::Response& res) { res.set_redirect(local); });
    server_->Get("/bounce.asx", asx("<asx><entry><ref href=\"" + url("/media/bounce.ts") + "\"/></entry></asx>"));
    server_->Get("/media/bounce.ts",
                 [local](const httplib::Request&, httplib::Response& res) { res.set_redirect(local); });
    server_->Get("/media/green.ts",
                 [](const httplib::Request&, httplib::Response& res) { res.set_content(media_, "video/mp2t"); });
    server_->Get("/media/green.wmv",
                 [](const httplib::Request&, httplib::Response& res) { res.set_content(wmv_, "video/x-ms-asf"); });
    // tar's magic where libvlc's archive probe looks for it, in an ASF header.
    server_->Get("/media/tar.wmv", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(wmv_).replace(257, 5, "ustar"), "video/x-ms-asf");
    });
    // A stream that sends a little and then nothing, holding the connection.
    server_->Get("/media/stall.ts", [](const httplib::Request&, httplib::Response& res) {
      stallRequested_ = true;
      res.set_chunked_content_provider("video/mp2t", [](size_t offset, httplib::DataSink& sink) {
        if (offset == 0) sink.write(media_.data(), 188 * 40);
        while (!stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return false;
      });
    });
    // A live stream that plays for a while, then sends nothing, holding the connection.
    server_->Get("/media/halt.ts", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("video/mp2t", [](size_t offset, httplib::DataSink& sink) {
        if (offset == 0) sink.write(media_.data(), media_.size() / 2 / 188 * 188);
        while (!stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return false;
      });
    });
    server_->set_logger([](const httplib::Request& req, const httplib::Response&) {
      std::lock_guard lock(logMutex_);
      requests_.push_back(req.path);
    });
    serverThread_ = new std::thread([] { server_->listen_after_bind(); });
    tv::test::waitUntilListening(*server_);
  }

  static void TearDownTestSuite() {
    stopping_ = true;
    server_->stop();
    serverThread_->join();
    delete serverThread_;
    delete server_;
    fs::remove_all(dir_);
  }

  void SetUp() override {
    std::lock_guard lock(logMutex_);
    requests_.clear();
  }

  static std::vector<std::string> requests() {
    std::lock_guard lock(logMutex_);
    return requests_;
  }

  static tv::PlayerOptions options(std::vector<std::string> vlcArgs = {"--aout=adummy"}) {
    tv::PlayerOptions o;
    o.streams = std::make_shared<tv::CurlStreamOpener>();
    o.vlcArgs = std::move(vlcArgs);
    o.session.openTimeoutMs = 15000;  // as the program has it: a loaded machine under the sanitizer opens slowly
    return o;
  }

  static bool waitFor(const std::function<bool()>& done, int limitMs = 30000) {
    return tv::test::runEventsUntil(done, limitMs);
  }

  static bool showsGreen(const tv::PlayerComponent& p) { return tv::test::shows(p.currentFrame(), tv::test::kGreen); }

  static inline fs::path dir_, secret_;
  static inline std::string media_, wmv_;
  static inline httplib::Server* server_ = nullptr;
  static inline std::thread* serverThread_ = nullptr;
  static inline int port_ = 0;
  static inline std::atomic<bool> stopping_{false};
  static inline std::atomic<bool> stallRequested_{false};
  static inline std::mutex logMutex_;
  static inline std::vector<std::string> requests_;
};

TEST_F(PlaylistPath, GoesThroughEntriesInOrderSkippingTheRefusedAndTheMissing) {
  FileWatch watch(secret_);
  tv::PlayerComponent player(options());
  player.setURL(url("/chain.asx"), tv::AddressOrigin::Server);
  ASSERT_TRUE(waitFor([&] { return player.state() == State::Playing && showsGreen(player); })) << player.statusText();
  EXPECT_EQ(requests(), (std::vector<std::string>{"/chain.asx", "/more.asx", "/missing.ts", "/media/green.ts"}));
  EXPECT_FALSE(watch.touched()) << "the local file was opened";
}

TEST_F(PlaylistPath, LocalFilesDevicesAndPortsAreRefusedAndTheStatusSaysWhy) {
  struct Row {
    const char* path;
    const char* status;
  };
  const Row rows[] = {
      // The last refused entry names the cause.
      {"/only-local.asx",
       "Cannot play: this playlist points to an address that would listen on a network port; not played"},
      {"/to-local.asx", "Cannot play: the server redirected to a local file; not played"},
      {"/bounce.asx", "Cannot play: the server redirected to a local file; not played"},
  };
  for (const Row& row : rows) {
    FileWatch watch(secret_);
    tv::PlayerComponent player(options());
    player.setURL(url(row.path), tv::AddressOrigin::Server);
    ASSERT_TRUE(waitFor([&] { return player.state() == State::CannotPlay; }))
        << row.path << ": " << player.statusText();
    EXPECT_EQ(player.statusText(), row.status) << row.path;
    EXPECT_EQ(player.framesShown(), 0) << row.path;
    EXPECT_FALSE(watch.touched()) << row.path << ": the local file was opened";
  }
}

TEST_F(PlaylistPath, ATypedLocalFileIsTheUsersChoice) {
  FileWatch watch(secret_);
  tv::PlayerComponent player(options());
  player.setURL("file://" + secret_.string(), tv::AddressOrigin::Typed);
  ASSERT_TRUE(waitFor([&] { return player.state() == State::Playing && showsGreen(player); })) << player.statusText();
  EXPECT_TRUE(watch.touched());  // and the watch the other tests rely on sees it
}

TEST_F(PlaylistPath, AStreamThatGoesSilentLetsTheNextAddressPlayAtOnce) {
  tv::PlayerComponent player(options());
  player.setURL(url("/media/stall.ts"), tv::AddressOrigin::Server);
  ASSERT_TRUE(waitFor([&] { return stallRequested_.load(); }));
  // Playing what came, libvlc reads on from our client and waits there for more.
  ASSERT_TRUE(waitFor([&] { return player.state() == State::Playing && player.framesShown() > 0; }))
      << player.statusText();
  player.setURL(url("/media/green.ts"), tv::AddressOrigin::Server);
  // The limit is far above the milliseconds it takes; without the wake-up the
  // silent read would hold libvlc's stop until the server closed.
  ASSERT_TRUE(waitFor([&] { return showsGreen(player); }, 10000)) << player.statusText();
}

// The picture stays on the screen, but nothing new comes: that is a drop.
TEST_F(PlaylistPath, ALiveStreamThatStopsSendingIsReconnected) {
  tv::PlayerOptions o = options();
  o.session.stallTimeoutMs = 3000;
  tv::PlayerComponent player(o);
  player.setURL(url("/media/halt.ts"), tv::AddressOrigin::Server);
  ASSERT_TRUE(waitFor([&] { return player.state() == State::Playing; })) << player.statusText();
  EXPECT_TRUE(waitFor([&] { return player.state() == State::Reconnecting; }, 15000)) << player.statusText();
}

TEST_F(PlaylistPath, AStreamMadeToLookLikeAnArchiveIsNotHandedOn) {
  tv::PlayerComponent player(options());
  player.setURL(url("/media/tar.wmv"), tv::AddressOrigin::Server);
  EXPECT_TRUE(waitFor([&] {
    return player.statusText() == "Cannot play: the stream is made to look like an archive; not played";
  })) << player.statusText();
}

TEST_F(PlaylistPath, AClipReadByOurClientHasAPositionBarAndSeeks) {
  tv::PlayerComponent player(options());
  player.setURL(url("/media/green.wmv"), tv::AddressOrigin::Server);
  ASSERT_TRUE(waitFor([&] { return player.state() == State::Playing && player.position() > 0; }))
      << player.statusText();
  const double before = player.position();
  ASSERT_LT(before, 0.5);
  player.seek(0.75);
  // It plays on from there: the position moves past where the seek put it.
  ASSERT_TRUE(waitFor([&] { return player.position() > 0.8; }, 10000)) << player.position();
  EXPECT_TRUE(showsGreen(player));
}

// Counts what the process writes to stderr while it lives.
class StderrCapture {
 public:
  StderrCapture() : file_(std::tmpfile()), saved_(dup(2)) {
    std::fflush(stderr);
    dup2(fileno(file_), 2);
  }
  ~StderrCapture() {
    restore();
    std::fclose(file_);
  }
  void restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    saved_ = -1;
  }
  std::string text() {
    std::fflush(stderr);
    std::string out;
    std::rewind(file_);
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, file_)) out.append(buffer, n);
    return out;
  }

 private:
  std::FILE* file_;
  int saved_;
};

TEST_F(PlaylistPath, WithoutASoundDeviceThePicturePlaysAndTheStatusSaysSo) {
  // No sound server to reach and a sound library configuration with no devices.
  const fs::path empty = dir_ / "asound.conf";
  std::ofstream(empty).put('\n');
  ::unsetenv("PULSE_SERVER");
  ::setenv("PULSE_RUNTIME_PATH", (dir_ / "no-pulse").c_str(), 1);
  ::setenv("PULSE_CLIENTCONFIG", empty.c_str(), 1);
  ::setenv("ALSA_CONFIG_PATH", empty.c_str(), 1);
  StderrCapture capture;
  {
    tv::PlayerComponent player(options({}));
    for (int change = 0; change < 3; ++change) {
      player.setURL(url("/media/green.ts"), tv::AddressOrigin::Server);
      ASSERT_TRUE(waitFor([&] { return player.state() == State::Playing && showsGreen(player); }))
          << player.statusText();
      ASSERT_TRUE(waitFor([&] { return player.statusText() == "Playing; no sound output"; }, 10000))
          << player.statusText();
      // A second of the stream, whose sound has nowhere to go.
      ASSERT_TRUE(waitFor([&] { return player.framesShown() >= 25; })) << player.framesShown();
    }
  }
  const std::string text = capture.text();
  capture.restore();
  const auto lines = std::count(text.begin(), text.end(), '\n');
  std::printf("[ stderr ] %ld lines in three channel changes without a sound device\n", static_cast<long>(lines));
  // One failed try of the sound library prints a line or a few; not one per block of sound.
  EXPECT_LE(lines, 12) << text;
}

}  // namespace
