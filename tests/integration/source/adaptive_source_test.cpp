// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Adaptive streams end to end below the player: manifests and segments made
// by ffmpeg's hls and dash muxers, served over loopback, read through our
// own HTTP client, and the remuxed MPEG-TS read back by a demultiplexer.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/inotify.h>
#include <unistd.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/curl_stream.h"
#include "playback/session/open_causes.h"
#include "playback/source/adaptive_source.h"
#include "tests/integration/listening.h"

namespace fs = std::filesystem;

namespace {

struct Remuxed {
  int videoPackets = 0, audioPackets = 0, height = 0;
  double videoSeconds = 0;  // from the first picture's time to the last's
};

// A file of this test process's own.
fs::path scratch(const std::string& name) {
  return fs::temp_directory_path() / ("telvane-" + name + "-" + std::to_string(::getpid()) + ".ts");
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a demultiplexer finds in the bytes the source gave.
Remuxed demux(const std::string& bytes, const fs::path& file) {
  std::ofstream(file, std::ios::binary) << bytes;
  Remuxed r;
  double first = -1;
  AVFormatContext* ctx = nullptr;
  if (avformat_open_input(&ctx, file.c_str(), av_find_input_format("mpegts"), nullptr) < 0) return r;
  avformat_find_stream_info(ctx, nullptr);
  AVPacket* pkt = av_packet_alloc();
  while (av_read_frame(ctx, pkt) >= 0) {
    const AVCodecParameters* par = ctx->streams[pkt->stream_index]->codecpar;
    if (par->codec_type == AVMEDIA_TYPE_VIDEO) {
      ++r.videoPackets;
      r.height = par->height;
      if (pkt->dts != AV_NOPTS_VALUE) {
        const double t = double(pkt->dts) * av_q2d(ctx->streams[pkt->stream_index]->time_base);
        if (first < 0) first = t;
        r.videoSeconds = t - first;
      }
    }
    if (par->codec_type == AVMEDIA_TYPE_AUDIO) ++r.audioPackets;
    av_packet_unref(pkt);
  }
  av_packet_free(&pkt);
  avformat_close_input(&ctx);
  fs::remove(file);
  return r;
}

class AdaptiveSourceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string make = std::string("bash ") + TELVANE_MAKE_ADAPTIVE + " " + TELVANE_ADAPTIVE_MEDIA;
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    root_ = TELVANE_ADAPTIVE_MEDIA;
    secret_ = fs::temp_directory_path() / ("telvane-secret-" + std::to_string(::getpid()) + ".ts");
    fs::copy_file(root_ / "ts/seg0.ts", secret_, fs::copy_options::overwrite_existing);
    server_ = new httplib::Server;
    server_->set_mount_point("/", root_.string());
    server_->set_logger([](const httplib::Request& req, const httplib::Response&) {
      std::lock_guard lock(logMutex_);
      log_.push_back(req.path);
    });
    server_->Get("/redirect/seg0.ts", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file://" + secret_.string());
    });
    // The 360p variant's segment 3 at 100 bytes a second: a minute for one second of media.
    server_->Get("/slow/seg3.ts", [](const httplib::Request&, httplib::Response& res) {
      auto body = std::make_shared<std::string>(readFile(root_ / "master/v1/seg3.ts"));
      res.set_content_provider(body->size(), "video/mp2t",
                               [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                 std::this_thread::sleep_for(std::chrono::milliseconds(100));
                                 if (sink.write(body->data() + offset, std::min<std::size_t>(length, 10))) return true;
                                 slowCut_ = true;  // the client went away
                                 return false;
                               });
    });
    port_ = tv::test::serveOnLoopback(*server_, thread_);
    ASSERT_GT(port_, 0);
    ready_ = true;
  }
  // A fixture that could not be made fails each test rather than skipping it.
  void SetUp() override { ASSERT_TRUE(ready_) << "the streams or the server could not be set up"; }
  static void TearDownTestSuite() {
    if (!server_) return;
    tv::test::stopServing(*server_, thread_);
    delete server_;
    server_ = nullptr;
    fs::remove(secret_);
  }

  static std::string url(const std::string& path) { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  static bool requested(const std::string& path) {
    std::lock_guard lock(logMutex_);
    return std::find(log_.begin(), log_.end(), path) != log_.end();
  }
  static void write(const std::string& path, const std::string& text) {
    const fs::path file = root_ / path.substr(1);
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }

  // Two periods of the DASH clip: all 8 s of it, then from 2 s on (its
  // presentation time offset), the second from a folder of its own.
  static void writePeriods() {
    std::error_code ignored;
    fs::create_directory_symlink(root_ / "dash", root_ / "dashb", ignored);
    const auto period = [](const std::string& base, std::uint64_t seconds, const std::string& length) {
      const auto set = [&](const std::string& id, const std::string& type, std::uint64_t timescale,
                           const std::string& timeline) {
        return "<AdaptationSet contentType=\"" + type + "\"><Representation id=\"" + id + "\" mimeType=\"" + type +
               "/mp4\" bandwidth=\"10000\"" + (type == "video" ? " height=\"240\"" : "") +
               "><SegmentTemplate timescale=\"" + std::to_string(timescale) + "\" presentationTimeOffset=\"" +
               std::to_string(seconds * timescale) +
               "\" startNumber=\"1\" initialization=\"init-stream$RepresentationID$.m4s\" "
               "media=\"chunk-stream$RepresentationID$-$Number%05d$.m4s\"><SegmentTimeline>" +
               timeline + "</SegmentTimeline></SegmentTemplate></Representation></AdaptationSet>";
      };
      return "<Period duration=\"" + length + "\"><BaseURL>" + base + "</BaseURL>" +
             set("0", "video", 12800, "<S t=\"0\" d=\"12800\" r=\"7\"/>") +
             set("1", "audio", 48000, "<S t=\"0\" d=\"47104\"/><S d=\"48128\" r=\"6\"/>") + "</Period>";
    };
    write("/periods/manifest.mpd",
          "<?xml version=\"1.0\"?><MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" type=\"static\" "
          "mediaPresentationDuration=\"PT14S\" minBufferTime=\"PT1S\">" +
              period("../dash/", 0, "PT8S") + period("../dashb/", 2, "PT6S") + "</MPD>");
  }

  // Opens `path` as the player would: the manifest's body from our client, then the source.
  tv::AdaptiveSource open(const std::string& path, tv::ManifestKind kind, int height = 0) {
    tv::OpenedStream manifest = opener_.open(url(path), cancel_);
    EXPECT_TRUE(manifest.stream) << path << ": " << tv::describe(tv::openFailure(manifest.error));
    if (!manifest.stream) return {};
    height_->store(height);
    return tv::openAdaptive(kind, std::move(manifest.stream), opener_, cancel_, height_);
  }
  static std::string readAll(tv::RemoteStream& s, std::size_t limit = std::size_t{64} << 20) {
    std::string out;
    char buffer[4096];
    std::ptrdiff_t n;
    while (out.size() < limit && (n = s.read(buffer, std::min(sizeof buffer, limit - out.size()))) > 0)
      out.append(buffer, std::size_t(n));
    return out;
  }

  tv::CurlStreamOpener opener_{10};
  std::shared_ptr<tv::Cancellation> cancel_ = std::make_shared<tv::Cancellation>();
  std::shared_ptr<std::atomic<int>> height_ = std::make_shared<std::atomic<int>>(0);

  static inline fs::path root_, secret_;
  static inline httplib::Server* server_ = nullptr;
  static inline std::thread thread_;
  static inline int port_ = 0;
  static inline bool ready_ = false;
  static inline std::atomic<bool> slowCut_{false};
  static inline std::mutex logMutex_;
  static inline std::vector<std::string> log_;
};

struct PlayCase {
  const char* name;
  const char* path;
  tv::ManifestKind kind;
  int frames;  // pictures in its segments
};

// Each published form plays whole: every picture of its segments, with sound.
TEST_F(AdaptiveSourceTest, EachFormPlaysThroughAsTransportStream) {
  using K = tv::ManifestKind;
  // The same two segments twice: time starts over at the discontinuity.
  write("/disc/index.m3u8",
        "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXT-X-PLAYLIST-TYPE:VOD\n#EXTINF:1,\n../ts/seg0.ts\n#EXTINF:1,\n"
        "../ts/seg1.ts\n#EXT-X-DISCONTINUITY\n#EXTINF:1,\n../ts/seg0.ts\n#EXTINF:1,\n../ts/seg1.ts\n"
        "#EXT-X-ENDLIST\n");
  writePeriods();
  for (const PlayCase& c :
       {PlayCase{"ts", "/ts/index.m3u8", K::Hls, 200}, PlayCase{"fmp4", "/fmp4/index.m3u8", K::Hls, 200},
        PlayCase{"aes-128", "/aes/index.m3u8", K::Hls, 200}, PlayCase{"byte ranges", "/range/index.m3u8", K::Hls, 200},
        PlayCase{"separate audio", "/audio/master.m3u8", K::Hls, 200},
        PlayCase{"discontinuity", "/disc/index.m3u8", K::Hls, 100},
        PlayCase{"dash", "/dash/manifest.mpd", K::Dash, 200},
        PlayCase{"dash segment base", "/sidx/manifest.mpd", K::Dash, 200},
        PlayCase{"dash periods", "/periods/manifest.mpd", K::Dash, 350}}) {
    SCOPED_TRACE(c.name);
    tv::AdaptiveSource source = open(c.path, c.kind);
    ASSERT_TRUE(source.stream) << tv::describe(source.failure);
    const std::string bytes = readAll(*source.stream);
    EXPECT_EQ(source.stream->error().fault, tv::StreamFault::None);
    ASSERT_EQ(bytes.size() % 188, 0u);
    const Remuxed r = demux(bytes, scratch("remux"));
    EXPECT_GE(r.videoPackets, c.frames - 2);
    EXPECT_LE(r.videoPackets, c.frames + 2);
    EXPECT_EQ(r.height, 240);
    EXPECT_GT(r.audioPackets, c.frames);  // 48 kHz AAC: about 47 frames a second
  }
}

// A SegmentBase file is fetched in the pieces its index lists, not whole;
// a period with a presentation time offset starts its timeline there.
TEST_F(AdaptiveSourceTest, DashIndexAndOffsetChooseWhatIsFetched) {
  writePeriods();
  {
    std::lock_guard lock(logMutex_);
    log_.clear();
  }
  for (const char* path : {"/sidx/manifest.mpd", "/periods/manifest.mpd"}) {
    tv::AdaptiveSource source = open(path, tv::ManifestKind::Dash);
    ASSERT_TRUE(source.stream) << path << ": " << tv::describe(source.failure);
    readAll(*source.stream);
    EXPECT_EQ(source.stream->error().fault, tv::StreamFault::None) << path;
  }
  std::lock_guard lock(logMutex_);
  EXPECT_GE(std::count(log_.begin(), log_.end(), "/sidx/video.mp4"), 8) << "not fetched in its 8 pieces";
  for (const char* file :
       {"/dashb/chunk-stream0-00001.m4s", "/dashb/chunk-stream0-00002.m4s", "/dashb/chunk-stream1-00002.m4s"})
    EXPECT_EQ(std::count(log_.begin(), log_.end(), file), 0) << file << ": before the offset";
  for (const char* file :
       {"/dashb/chunk-stream0-00003.m4s", "/dashb/chunk-stream0-00008.m4s", "/dashb/chunk-stream1-00003.m4s"})
    EXPECT_EQ(std::count(log_.begin(), log_.end(), file), 1) << file;
}

// The variant is the smallest at or above the picture's height, else the tallest.
TEST_F(AdaptiveSourceTest, MasterPlaysTheVariantThatFitsThePicture) {
  struct Case {
    int height;
    int variant;  // v0 180p, v1 360p, v2 720p
    int lines;
  };
  for (const Case c : {Case{0, 0, 180}, Case{337, 1, 360}, Case{700, 2, 720}, Case{1080, 2, 720}}) {
    SCOPED_TRACE(c.height);
    tv::AdaptiveSource source = open("/master/master.m3u8", tv::ManifestKind::Hls, c.height);
    ASSERT_TRUE(source.stream) << tv::describe(source.failure);
    const Remuxed r = demux(readAll(*source.stream, 40000), scratch("variant"));
    EXPECT_EQ(r.height, c.lines);
    for (int v = 0; v < 3; ++v)
      EXPECT_EQ(requested("/master/v" + std::to_string(v) + "/seg2.ts"), v == c.variant) << "variant " << v;
    std::lock_guard lock(logMutex_);
    log_.clear();
  }
}

// A window that grows moves the stream up to the taller variant on its own.
TEST_F(AdaptiveSourceTest, SteppingUpFollowsThePictureHeight) {
  tv::AdaptiveSource source = open("/master/master.m3u8", tv::ManifestKind::Hls, 337);
  ASSERT_TRUE(source.stream) << tv::describe(source.failure);
  const auto tallerSegments = [] {
    std::lock_guard lock(logMutex_);
    return std::count_if(log_.begin(), log_.end(), [](const std::string& p) {
      return p.starts_with("/master/v2/seg") && p != "/master/v2/seg0.ts";  // seg0: read once to learn the streams
    });
  };
  std::string bytes = readAll(*source.stream, 20000);
  EXPECT_EQ(tallerSegments(), 0);
  height_->store(700);
  for (int i = 0; i < 100 && tallerSegments() < 3; ++i) bytes += readAll(*source.stream, 20000);
  EXPECT_GE(tallerSegments(), 3);
  EXPECT_EQ(source.stream->error().fault, tv::StreamFault::None);
  // 25 pictures a second throughout: none lost at the switch.
  const Remuxed r = demux(bytes, scratch("step"));
  EXPECT_GE(r.videoPackets, int(r.videoSeconds * 25) - 2) << "over " << r.videoSeconds << " s";
}

// A complete playlist has a length, the sum of its segments, and starts where
// it is asked to, at the start of the segment there (each begins with a key
// frame), without fetching the segments before it; fragmented MP4 has a
// length but plays from its start (the segment reader cannot move in it); a
// live one has no length and starts at its live edge.
TEST_F(AdaptiveSourceTest, OnDemandHasALengthAndStartsWhereAsked) {
  std::string live = "#EXTM3U\n#EXT-X-TARGETDURATION:1\n";
  for (int n = 0; n < 8; ++n) live += "#EXTINF:1,\n../ts/seg" + std::to_string(n) + ".ts\n";
  write("/nolist/live.m3u8", live);
  using K = tv::ManifestKind;
  struct Case {
    const char* name;
    const char* path;
    tv::ManifestKind kind;
    std::int64_t askMs, lengthMs, startMs;
    bool seekable;
    const char* skipped;  // a segment before the start, never fetched; null: none
  };
  for (const Case c : {Case{"from the start", "/vod/index.m3u8", K::Hls, 0, 50000, 0, true, nullptr},
                       Case{"near the end", "/vod/index.m3u8", K::Hls, 42000, 50000, 42000, true, "/vod/seg20.ts"},
                       Case{"inside a segment", "/vod/index.m3u8", K::Hls, 42500, 50000, 42000, true, "/vod/seg41.ts"},
                       Case{"master", "/master/master.m3u8", K::Hls, 63000, 90000, 63000, true, "/master/v0/seg40.ts"},
                       Case{"fmp4", "/fmp4/index.m3u8", K::Hls, 5000, 8000, 0, false, nullptr},
                       Case{"static dash", "/dash/manifest.mpd", K::Dash, 5000, 8000, 0, false, nullptr},
                       Case{"live", "/nolist/live.m3u8", K::Hls, 5000, 0, 0, false, nullptr}}) {
    SCOPED_TRACE(c.name);
    {
      std::lock_guard lock(logMutex_);
      log_.clear();
    }
    tv::OpenedStream manifest = opener_.open(url(c.path), cancel_);
    ASSERT_TRUE(manifest.stream) << tv::describe(tv::openFailure(manifest.error));
    tv::AdaptiveSource source =
        tv::openAdaptive(c.kind, std::move(manifest.stream), opener_, cancel_, height_, c.askMs);
    ASSERT_TRUE(source.stream) << tv::describe(source.failure);
    EXPECT_EQ(source.lengthMs, c.lengthMs);
    EXPECT_EQ(source.seekable, c.seekable);
    EXPECT_NEAR(double(source.startMs), double(c.startMs), 100.0);
    if (c.skipped) {
      EXPECT_FALSE(requested(c.skipped));
    }
    if (std::string(c.path) != "/vod/index.m3u8" || c.askMs == 0) continue;
    // It plays on from there to the end: every picture after the start. (From
    // the start, reading the whole stream would wait for the clock.)
    const Remuxed r = demux(readAll(*source.stream), scratch("start"));
    EXPECT_NEAR(r.videoPackets, double(c.lengthMs - c.startMs) / 40.0, 2.0);
  }
}

// A segment that comes far too slowly is ended, and the lower variant plays
// on at once instead of the picture waiting a minute for it.
TEST_F(AdaptiveSourceTest, SlowSegmentIsEndedForTheLowerVariant) {
  std::string media = readFile(root_ / "master/v1/index.m3u8");
  for (int n = 0; n < 90; ++n) {
    const std::string name = "\nseg" + std::to_string(n) + ".ts\n";
    const std::size_t at = media.find(name);
    ASSERT_NE(at, std::string::npos) << name;
    media.replace(at, name.size(), n == 3 ? "\n/slow/seg3.ts\n" : "\n../master/v1/seg" + std::to_string(n) + ".ts\n");
  }
  write("/slowvar/v1.m3u8", media);
  write("/slowvar/master.m3u8",
        "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=165000,RESOLUTION=320x180\n../master/v0/index.m3u8\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=660000,RESOLUTION=640x360\nv1.m3u8\n");
  tv::AdaptiveSource source = open("/slowvar/master.m3u8", tv::ManifestKind::Hls, 337);
  ASSERT_TRUE(source.stream) << tv::describe(source.failure);
  const auto began = std::chrono::steady_clock::now();
  while (!requested("/master/v0/seg5.ts") && std::chrono::steady_clock::now() - began < std::chrono::seconds(30))
    readAll(*source.stream, 4096);
  EXPECT_TRUE(requested("/master/v1/seg2.ts")) << "the 360p variant did not play first";
  EXPECT_TRUE(requested("/master/v0/seg5.ts")) << "the lower variant did not play on";
  EXPECT_FALSE(requested("/master/v1/seg5.ts")) << "the slow variant was kept";
  EXPECT_EQ(source.stream->error().fault, tv::StreamFault::None);
  source.stream.reset();
  for (int i = 0; i < 100 && !slowCut_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(slowCut_) << "the slow segment was not ended";
}

// A server that sends 90 s at once is handed on no further ahead of the
// clock than the bound: the reader's memory does not grow with it.
TEST_F(AdaptiveSourceTest, OnDemandIsHandedOnNoFurtherAheadThanTheBound) {
  tv::AdaptiveSource source = open("/master/master.m3u8", tv::ManifestKind::Hls, 337);
  ASSERT_TRUE(source.stream) << tv::describe(source.failure);
  const auto began = std::chrono::steady_clock::now();
  std::string bytes;
  while (std::chrono::steady_clock::now() - began < std::chrono::seconds(2)) bytes += readAll(*source.stream, 2048);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  const Remuxed r = demux(bytes, scratch("ahead"));
  EXPECT_GE(r.videoSeconds, 9.0);
  EXPECT_LE(r.videoSeconds, 10.0 + wall + 1.0);
}

// A dynamic MPD starts at its live edge, and is fetched again as its
// minimumUpdatePeriod asks, at the Location it names.
TEST_F(AdaptiveSourceTest, DynamicDashFollowsTheLiveEdgeAndItsLocation) {
  char start[32];
  const std::time_t at = std::time(nullptr) - 5;  // five one-second segments are out
  std::strftime(start, sizeof start, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&at));
  const auto set = [](const std::string& id, const std::string& type, int timescale) {
    return "<AdaptationSet contentType=\"" + type + "\"><Representation id=\"" + id + "\" mimeType=\"" + type +
           "/mp4\" bandwidth=\"10000\"" + (type == "video" ? " height=\"240\"" : "") +
           "><SegmentTemplate timescale=\"" + std::to_string(timescale) + "\" duration=\"" + std::to_string(timescale) +
           "\" startNumber=\"1\" initialization=\"init-stream$RepresentationID$.m4s\" "
           "media=\"chunk-stream$RepresentationID$-$Number%05d$.m4s\"/></Representation></AdaptationSet>";
  };
  const std::string mpd = std::string(
                              "<?xml version=\"1.0\"?><MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" "
                              "type=\"dynamic\" availabilityStartTime=\"") +
                          start +
                          "\" minimumUpdatePeriod=\"PT1S\" timeShiftBufferDepth=\"PT3S\" minBufferTime=\"PT1S\">"
                          "<Location>moved.mpd</Location><BaseURL>../dash/</BaseURL><Period start=\"PT0S\">" +
                          set("0", "video", 12800) + set("1", "audio", 48000) + "</Period></MPD>";
  write("/dashlive/live.mpd", mpd);
  write("/dashlive/moved.mpd", mpd);
  tv::AdaptiveSource source = open("/dashlive/live.mpd", tv::ManifestKind::Dash);
  ASSERT_TRUE(source.stream) << tv::describe(source.failure);
  // Read for a while; the wait for segments past the clip's end is ended by cancelling.
  std::thread stop([cancel = cancel_] {
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    cancel->cancel();
  });
  std::string bytes;
  char buffer[4096];
  for (std::ptrdiff_t n; (n = source.stream->read(buffer, sizeof buffer)) > 0;) bytes.append(buffer, std::size_t(n));
  stop.join();
  EXPECT_FALSE(requested("/dash/chunk-stream0-00001.m4s")) << "not at the live edge";
  EXPECT_TRUE(requested("/dashlive/moved.mpd")) << "not fetched again at its Location";
  const Remuxed r = demux(bytes, scratch("dash-live"));
  EXPECT_GE(r.videoPackets, 25);
  EXPECT_GT(r.audioPackets, 25);
}

struct TrustCase {
  const char* name;
  const char* path;
  const char* manifest;  // "SECRET" stands for file://<the planted file>
  tv::ManifestKind kind;
  tv::Cause cause;
};

// Every address a manifest names is vetted: nothing local is opened, and the
// refusal says which rule.
TEST_F(AdaptiveSourceTest, AddressesInManifestsPassTheTrustRule) {
  using K = tv::ManifestKind;
  using C = tv::Cause;
  const std::string mpd =
      "<?xml version=\"1.0\"?><MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" type=\"static\" "
      "mediaPresentationDuration=\"PT4S\" minBufferTime=\"PT1S\" profiles=\"urn:mpeg:dash:profile:isoff-live:2011\">"
      "<BaseURL>SECRET</BaseURL><Period><AdaptationSet mimeType=\"video/mp4\"><Representation id=\"0\" "
      "bandwidth=\"10000\" width=\"320\" height=\"240\" codecs=\"avc1.42c00d\"><SegmentTemplate timescale=\"1\" "
      "duration=\"1\" initialization=\"init.mp4\" media=\"seg$Number$.m4s\" startNumber=\"1\"/></Representation>"
      "</AdaptationSet></Period></MPD>";
  const std::string media = "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXT-X-PLAYLIST-TYPE:VOD\n";
  for (const TrustCase& c : {
           TrustCase{"segment", "/trust/segment.m3u8", "#EXTINF:1,\nSECRET\n#EXT-X-ENDLIST\n", K::Hls, C::LocalFile},
           TrustCase{"key", "/trust/key.m3u8",
                     "#EXT-X-KEY:METHOD=AES-128,URI=\"SECRET\"\n#EXTINF:1,\n../aes/seg0.ts\n#EXT-X-ENDLIST\n", K::Hls,
                     C::LocalFile},
           TrustCase{"init map", "/trust/map.m3u8",
                     "#EXT-X-MAP:URI=\"SECRET\"\n#EXTINF:1,\n../fmp4/seg0.m4s\n#EXT-X-ENDLIST\n", K::Hls, C::LocalFile},
           TrustCase{"variant", "/trust/master.m3u8", "#EXT-X-STREAM-INF:BANDWIDTH=100000\nSECRET\n", K::Hls,
                     C::LocalFile},
           TrustCase{"redirect", "/trust/redirect.m3u8", "#EXTINF:1,\n/redirect/seg0.ts\n#EXT-X-ENDLIST\n", K::Hls,
                     C::RedirectToFile},
           TrustCase{"base url", "/trust/base.mpd", "", K::Dash, C::LocalFile},
       }) {
    SCOPED_TRACE(c.name);
    std::string text = c.kind == K::Dash ? mpd : media + c.manifest;
    if (std::string(c.name) == "variant") text = std::string("#EXTM3U\n") + c.manifest;
    for (std::size_t at; (at = text.find("SECRET")) != std::string::npos;)
      text.replace(at, 6, "file://" + secret_.string());
    write(c.path, text);
    const int watch = inotify_init1(IN_NONBLOCK);
    inotify_add_watch(watch, secret_.c_str(), IN_OPEN | IN_ACCESS);
    tv::AdaptiveSource source = open(c.path, c.kind);
    std::string bytes;
    if (source.stream) bytes = readAll(*source.stream);
    char event[4096];
    EXPECT_LE(read(watch, event, sizeof event), 0) << "the planted file was opened";
    close(watch);
    EXPECT_EQ(bytes.size(), 0u);
    EXPECT_EQ(source.failure.cause, c.cause) << tv::describe(source.failure);
  }
}

// Protected media is refused in plain words, before any segment is fetched.
TEST_F(AdaptiveSourceTest, ProtectedMediaIsRefused) {
  write("/drm/sample.m3u8",
        "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXT-X-KEY:METHOD=SAMPLE-AES,URI=\"skd://key\"\n#EXTINF:1,\n"
        "drm-seg0.ts\n#EXT-X-ENDLIST\n");
  write("/drm/master.m3u8", "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\nsample.m3u8\n");
  for (const char* path : {"/drm/sample.m3u8", "/drm/master.m3u8"}) {
    SCOPED_TRACE(path);
    tv::AdaptiveSource source = open(path, tv::ManifestKind::Hls);
    EXPECT_FALSE(source.stream);
    EXPECT_EQ(tv::describe(source.failure), "this channel is protected (DRM); not played");
  }
  EXPECT_FALSE(requested("/drm/drm-seg0.ts"));
}

}  // namespace
