// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Reading DASH manifests into tracks of segment addresses, and writing them
// as HLS playlists: the addressing forms, BaseURL at each level, and the
// live edge of a dynamic MPD at a fixed clock.
#include "playback/source/mpd_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kAt = "http://cdn.example/ch/1/manifest.mpd?token=a";

std::string mpd(const std::string& attrs, const std::string& body) {
  return "<?xml version=\"1.0\"?>\n<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" " + attrs + ">" + body + "</MPD>";
}

std::vector<std::string> addresses(const tv::DashTrack& t) {
  std::vector<std::string> out;
  for (const auto& s : t.segments) out.push_back(s.address);
  return out;
}

TEST(MpdReader, TemplateWithNumberAndBaseUrlsAtEachLevel) {
  const tv::DashPresentation p = tv::readMpd(
      mpd("type=\"static\" mediaPresentationDuration=\"PT0H0M5.0S\"",
          "<BaseURL>http://media.example/root/</BaseURL><Period><BaseURL>p1/</BaseURL>"
          "<AdaptationSet mimeType=\"video/mp4\"><SegmentTemplate timescale=\"1000\" duration=\"2000\" "
          "startNumber=\"7\" "
          "initialization=\"$RepresentationID$/init.mp4\" media=\"$RepresentationID$/$Number%03d$.m4s?b=$Bandwidth$\"/>"
          "<Representation id=\"hd\" bandwidth=\"3000000\" height=\"720\"><BaseURL>/abs/</BaseURL></Representation>"
          "<Representation id=\"sd\" bandwidth=\"800000\" height=\"360\"/></AdaptationSet></Period>"),
      kAt, 0);
  ASSERT_EQ(p.tracks.size(), 2u) << p.problem;
  EXPECT_FALSE(p.dynamic);
  EXPECT_EQ(p.tracks[0].init, "http://media.example/abs/hd/init.mp4");
  EXPECT_EQ(addresses(p.tracks[0]), (std::vector<std::string>{"http://media.example/abs/hd/007.m4s?b=3000000",
                                                              "http://media.example/abs/hd/008.m4s?b=3000000",
                                                              "http://media.example/abs/hd/009.m4s?b=3000000"}));
  EXPECT_EQ(p.tracks[1].segments.front().address, "http://media.example/root/p1/sd/007.m4s?b=800000");
  EXPECT_EQ(p.tracks[1].height, 360);
  EXPECT_EQ(p.tracks[0].firstNumber, 7u);
}

TEST(MpdReader, TimelineWithTimeAndRepeats) {
  const tv::DashPresentation p = tv::readMpd(
      mpd("type=\"static\" mediaPresentationDuration=\"PT10S\"",
          "<Period><AdaptationSet contentType=\"audio\" lang=\"th\"><Representation id=\"a\" bandwidth=\"64000\">"
          "<SegmentTemplate timescale=\"10\" media=\"a-$Time$.m4s\" initialization=\"a.mp4\"><SegmentTimeline>"
          "<S t=\"100\" d=\"20\" r=\"1\"/><S d=\"30\"/><S d=\"10\" r=\"-1\"/></SegmentTimeline></SegmentTemplate>"
          "</Representation></AdaptationSet></Period>"),
      kAt, 0);
  ASSERT_EQ(p.tracks.size(), 1u) << p.problem;
  EXPECT_FALSE(p.tracks[0].video);
  EXPECT_EQ(p.tracks[0].language, "th");
  // 100 and 120 (r=1), 140 (d=30), and one from 170: r=-1 repeats only up to the period's end.
  EXPECT_EQ(addresses(p.tracks[0]),
            (std::vector<std::string>{"http://cdn.example/ch/1/a-100.m4s", "http://cdn.example/ch/1/a-120.m4s",
                                      "http://cdn.example/ch/1/a-140.m4s", "http://cdn.example/ch/1/a-170.m4s"}));
  EXPECT_EQ(p.tracks[0].segments[2].seconds, 3.0);
}

TEST(MpdReader, SegmentListWithRangesAndSegmentBase) {
  const tv::DashPresentation p = tv::readMpd(
      mpd("type=\"static\" mediaPresentationDuration=\"PT4S\"",
          "<Period><AdaptationSet mimeType=\"video/mp4\">"
          "<Representation id=\"l\" bandwidth=\"1\" height=\"240\"><BaseURL>one.mp4</BaseURL>"
          "<SegmentList timescale=\"1\" duration=\"2\"><Initialization sourceURL=\"one.mp4\" range=\"0-999\"/>"
          "<SegmentURL mediaRange=\"1000-1999\"/><SegmentURL media=\"two.mp4\" mediaRange=\"0-99\"/></SegmentList>"
          "</Representation><Representation id=\"b\" bandwidth=\"2\" height=\"480\"><BaseURL>whole.mp4</BaseURL>"
          "<SegmentBase indexRange=\"800-900\"/></Representation></AdaptationSet></Period>"),
      kAt, 0);
  ASSERT_EQ(p.tracks.size(), 2u) << p.problem;
  const tv::DashTrack& list = p.tracks[0];
  EXPECT_EQ(list.init, "http://cdn.example/ch/1/one.mp4");
  ASSERT_TRUE(list.initRange);
  EXPECT_EQ(list.initRange->second, 1000u);
  ASSERT_EQ(list.segments.size(), 2u);
  EXPECT_EQ(list.segments[0].address, "http://cdn.example/ch/1/one.mp4");
  EXPECT_EQ(list.segments[0].range->first, 1000u);
  EXPECT_EQ(list.segments[1].address, "http://cdn.example/ch/1/two.mp4");
  const std::string media = tv::dashMediaPlaylist(p, 0);
  EXPECT_NE(media.find("#EXT-X-MAP:URI=\"http://cdn.example/ch/1/one.mp4\",BYTERANGE=\"1000@0\""), std::string::npos);
  EXPECT_NE(media.find("#EXT-X-BYTERANGE:1000@1000\nhttp://cdn.example/ch/1/one.mp4\n"), std::string::npos);
  EXPECT_NE(media.find("#EXT-X-ENDLIST"), std::string::npos);
  EXPECT_EQ(addresses(p.tracks[1]), std::vector<std::string>{"http://cdn.example/ch/1/whole.mp4"});
}

// Ten minutes after the start, 2 s segments, a 6 s window: the last three whole ones.
TEST(MpdReader, DynamicStartsAtTheLiveEdge) {
  const double start = 1798239600;  // 2026-12-25T23:00:00Z
  const std::string text =
      mpd("type=\"dynamic\" availabilityStartTime=\"2026-12-25T23:00:00Z\" minimumUpdatePeriod=\"PT4S\" "
          "timeShiftBufferDepth=\"PT6S\"",
          "<Location>/ch/2/live.mpd</Location><Period start=\"PT0S\"><AdaptationSet mimeType=\"video/mp4\">"
          "<SegmentTemplate timescale=\"1\" duration=\"2\" startNumber=\"1\" media=\"s$Number$.m4s\"/>"
          "<Representation id=\"v\" bandwidth=\"1\" height=\"360\"/></AdaptationSet></Period>");
  const tv::DashPresentation p = tv::readMpd(text, kAt, start + 600.5);
  ASSERT_EQ(p.tracks.size(), 1u) << p.problem;
  EXPECT_TRUE(p.dynamic);
  EXPECT_EQ(p.updateSeconds, 4.0);
  EXPECT_EQ(p.location, "http://cdn.example/ch/2/live.mpd");
  EXPECT_EQ(addresses(p.tracks[0]),
            (std::vector<std::string>{"http://cdn.example/ch/1/s298.m4s", "http://cdn.example/ch/1/s299.m4s",
                                      "http://cdn.example/ch/1/s300.m4s"}));
  const std::string media = tv::dashMediaPlaylist(p, 0);
  EXPECT_NE(media.find("#EXT-X-MEDIA-SEQUENCE:298\n"), std::string::npos);
  EXPECT_EQ(media.find("#EXT-X-ENDLIST"), std::string::npos);
  // Two seconds on, the window has moved by one.
  EXPECT_EQ(tv::readMpd(text, kAt, start + 602.5).tracks[0].segments.back().address,
            "http://cdn.example/ch/1/s301.m4s");
}

TEST(MpdReader, MasterPairsVideoWithAudioAndBadManifestsSaySo) {
  const tv::DashPresentation p = tv::readMpd(
      mpd("type=\"static\" mediaPresentationDuration=\"PT2S\"",
          "<Period><AdaptationSet mimeType=\"audio/mp4\"><SegmentTemplate duration=\"1\" media=\"a$Number$\"/>"
          "<Representation id=\"a\" bandwidth=\"1\"/></AdaptationSet><AdaptationSet mimeType=\"video/mp4\">"
          "<SegmentTemplate duration=\"1\" media=\"v$Number$\"/><Representation id=\"v\" bandwidth=\"5\" "
          "height=\"720\"/></AdaptationSet><AdaptationSet mimeType=\"text/vtt\"><SegmentTemplate duration=\"1\" "
          "media=\"t$Number$\"/><Representation id=\"t\" bandwidth=\"1\"/></AdaptationSet></Period>"),
      kAt, 0);
  ASSERT_EQ(p.tracks.size(), 2u);  // subtitles are not played
  const std::string master = tv::dashMasterPlaylist(p, "made://t/");
  EXPECT_NE(master.find("#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"audio\""), std::string::npos);
  EXPECT_NE(master.find("URI=\"made://t/0.m3u8\""), std::string::npos);
  EXPECT_NE(master.find("#EXT-X-STREAM-INF:BANDWIDTH=5,RESOLUTION=1280x720,AUDIO=\"audio\"\nmade://t/1.m3u8\n"),
            std::string::npos);
  for (const char* bad : {"<html></html>", "<MPD><Period/></MPD>", "<MPD", ""})
    EXPECT_TRUE(tv::readMpd(bad, kAt, 0).tracks.empty()) << bad;
}

}  // namespace
