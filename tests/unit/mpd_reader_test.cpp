// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Reading DASH manifests into tracks of segment addresses, and writing them
// as HLS playlists: the addressing forms, BaseURL at each level, the live
// edge of a dynamic MPD at a fixed clock, media times counted from the
// presentation time offset, the periods of a static MPD in turn, and a
// SegmentBase file's index read into byte ranges.
#include "playback/source/mpd_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Passes small hand-written manifests to readMpd with a fixed address and a fixed clock, then
// checks the resulting tracks or the HLS text made from them. Relative addresses resolve against
// the directory of this address, /ch/1/, and its query is not carried over to the segments. The
// index tests build the bytes of a sidx box, read them into pieces, and put such pieces in place
// of a whole-file segment. Nothing is fetched, and the time is always an argument, so the results
// do not depend on the day of the run.
constexpr const char* kAt = "http://cdn.example/ch/1/manifest.mpd?token=a";

// The attributes go into the MPD start tag and the body goes inside it as it stands, so callers
// supply well-formed XML with its own quotes.
std::string mpd(const std::string& attrs, const std::string& body) {
  return "<?xml version=\"1.0\"?>\n<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" " + attrs + ">" + body + "</MPD>";
}

// Keeps only the addresses, in order, so that one comparison checks the count, the order and the
// text of a track's segments.
std::vector<std::string> addresses(const tv::DashTrack& t) {
  std::vector<std::string> out;
  for (const auto& s : t.segments) out.push_back(s.address);
  return out;
}

// Five seconds in pieces of 2000/1000 = 2 s need three segments, the last one cut short by the
// end. Numbering starts at 7, and %03d pads it to 007.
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
  // An ASSERT, because the lines below index the tracks and must not run when the manifest was
  // refused. The reader's own reason is printed with the failure.
  ASSERT_EQ(p.tracks.size(), 2u) << p.problem;
  EXPECT_FALSE(p.dynamic);
  // /abs/ starts with a slash, so it replaces the path /root/p1/ and keeps only the host of the
  // outer BaseURL. The sd representation has no BaseURL and stays under /root/p1/.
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
  // The set has a contentType and no mimeType, which must be enough to tell audio from video.
  EXPECT_FALSE(p.tracks[0].video);
  EXPECT_EQ(p.tracks[0].language, "th");
  // 100 and 120 (r=1), 140 (d=30), and one from 170: r=-1 repeats only up to the period's end.
  EXPECT_EQ(addresses(p.tracks[0]),
            (std::vector<std::string>{"http://cdn.example/ch/1/a-100.m4s", "http://cdn.example/ch/1/a-120.m4s",
                                      "http://cdn.example/ch/1/a-140.m4s", "http://cdn.example/ch/1/a-170.m4s"}));
  // A duration of 30 at timescale 10 is 3 seconds.
  EXPECT_EQ(p.tracks[0].segments[2].seconds, 3.0);
}

// One track lists its pieces with byte ranges, the other is a single file that has only an index.
// The first SegmentURL names no media, so its range applies to the BaseURL file.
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
  // A range is held as offset and length, while the manifest gives the first and last byte
  // inclusive: 0-999 becomes 0 and 1000.
  EXPECT_EQ(list.initRange->second, 1000u);
  ASSERT_EQ(list.segments.size(), 2u);
  EXPECT_EQ(list.segments[0].address, "http://cdn.example/ch/1/one.mp4");
  EXPECT_EQ(list.segments[0].range->first, 1000u);
  EXPECT_EQ(list.segments[1].address, "http://cdn.example/ch/1/two.mp4");
  const std::string media = tv::dashMediaPlaylist(p, 0);
  // HLS writes a range as length@offset, so bytes 1000-1999 appear as 1000@1000.
  EXPECT_NE(media.find("#EXT-X-MAP:URI=\"http://cdn.example/ch/1/one.mp4\",BYTERANGE=\"1000@0\""), std::string::npos);
  EXPECT_NE(media.find("#EXT-X-BYTERANGE:1000@1000\nhttp://cdn.example/ch/1/one.mp4\n"), std::string::npos);
  // A static presentation is complete, and the end mark tells the player not to reload the
  // playlist.
  EXPECT_NE(media.find("#EXT-X-ENDLIST"), std::string::npos);
  // Until its index is read, a SegmentBase file is one segment that covers the whole file.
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
  // 600.5 s divided by 2 s is 300.25, so segment 300 is the newest whole one. The 6 s window holds
  // three, which gives 298 to 300.
  const tv::DashPresentation p = tv::readMpd(text, kAt, start + 600.5);
  ASSERT_EQ(p.tracks.size(), 1u) << p.problem;
  EXPECT_TRUE(p.dynamic);
  EXPECT_EQ(p.updateSeconds, 4.0);
  // The Location is resolved against the manifest's address and says where the next update is
  // read. It does not move the segments, which stay under /ch/1/.
  EXPECT_EQ(p.location, "http://cdn.example/ch/2/live.mpd");
  EXPECT_EQ(addresses(p.tracks[0]),
            (std::vector<std::string>{"http://cdn.example/ch/1/s298.m4s", "http://cdn.example/ch/1/s299.m4s",
                                      "http://cdn.example/ch/1/s300.m4s"}));
  const std::string media = tv::dashMediaPlaylist(p, 0);
  // The media sequence is the number of the first segment in the window, so a player that reloads
  // can match the segments it already has.
  EXPECT_NE(media.find("#EXT-X-MEDIA-SEQUENCE:298\n"), std::string::npos);
  // Without the end mark the player keeps reloading, as a live stream needs.
  EXPECT_EQ(media.find("#EXT-X-ENDLIST"), std::string::npos);
  // Two seconds on, the window has moved by one.
  EXPECT_EQ(tv::readMpd(text, kAt, start + 602.5).tracks[0].segments.back().address,
            "http://cdn.example/ch/1/s301.m4s");
}

// The audio set comes first in the manifest, so audio is track 0 and video is track 1. The
// playlist names 0.m3u8 and 1.m3u8 follow those positions.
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
  // The manifest gives no width; 1280 is worked out from the height, 720 * 16 / 9. The bandwidth
  // is the video's own 5, without the audio's 1.
  EXPECT_NE(master.find("#EXT-X-STREAM-INF:BANDWIDTH=5,RESOLUTION=1280x720,AUDIO=\"audio\"\nmade://t/1.m3u8\n"),
            std::string::npos);
  // A page that is no MPD, an empty period, a cut tag and an empty text each give no tracks.
  for (const char* bad : {"<html></html>", "<MPD><Period/></MPD>", "<MPD", ""})
    EXPECT_TRUE(tv::readMpd(bad, kAt, 0).tracks.empty()) << bad;
}

struct OffsetCase {
  const char* name;
  const char* type;  // static or dynamic
  // The XML placed inside the Representation, which is the part that differs between cases.
  const char* segmenting;
  // Seconds since the epoch; the static cases pass 0 because their result does not depend on the
  // clock.
  double now;
  // Given without the host, which the test puts in front.
  std::vector<std::string> addresses;
};

// Media times count from presentationTimeOffset: what ends before it is not
// in the period, an open repeat runs to the period's end (or now) after it,
// and $Time$ of a fixed duration starts at it.
TEST(MpdReader, PresentationTimeOffsetShiftsMediaTimes) {
  const double start = 1798239600;  // 2026-12-25T23:00:00Z
  for (const OffsetCase& c : {
           // The offset 1000 and the 3 s period at timescale 10 span media times 1000 to 1030. The
           // pieces at 980 and 990 end by 1000 and are dropped, but they still use up numbers 1
           // and 2, so the first one kept is 3-1000.
           OffsetCase{"timeline, open repeat",
                      "static",
                      "<SegmentTemplate timescale=\"10\" presentationTimeOffset=\"1000\" media=\"$Number$-$Time$\">"
                      "<SegmentTimeline><S t=\"980\" d=\"10\" r=\"-1\"/></SegmentTimeline></SegmentTemplate>",
                      0,
                      {"3-1000", "4-1010", "5-1020"}},
           OffsetCase{"timeline, counted repeat",
                      "static",
                      "<SegmentTemplate timescale=\"10\" presentationTimeOffset=\"25\" media=\"$Number$-$Time$\">"
                      "<SegmentTimeline><S t=\"0\" d=\"10\" r=\"4\"/></SegmentTimeline></SegmentTemplate>",
                      0,
                      {"3-20", "4-30", "5-40"}},
           OffsetCase{"fixed duration",
                      "static",
                      "<SegmentTemplate timescale=\"10\" duration=\"10\" presentationTimeOffset=\"500\" "
                      "media=\"$Number$-$Time$\"/>",
                      0,
                      {"1-500", "2-510", "3-520"}},
           OffsetCase{"live timeline",
                      "dynamic",
                      "<SegmentTemplate timescale=\"1\" presentationTimeOffset=\"1000\" media=\"$Time$\">"
                      "<SegmentTimeline><S t=\"1000\" d=\"1\" r=\"-1\"/></SegmentTimeline></SegmentTemplate>",
                      start + 3.5,
                      {"1000", "1001", "1002", "1003"}},
       }) {
    SCOPED_TRACE(c.name);
    // In the counted case the piece from 20 to 30 is kept, because it reaches past the offset 25.
    // In the live case 3.5 s have passed, so the piece that began at 1003 is listed too, although
    // it would last until 1004.
    const tv::DashPresentation p =
        tv::readMpd(mpd(std::string("type=\"") + c.type +
                            "\" mediaPresentationDuration=\"PT3S\" availabilityStartTime=\"2026-12-25T23:00:00Z\"",
                        std::string("<BaseURL>http://m.example/</BaseURL><Period start=\"PT0S\"><AdaptationSet "
                                    "mimeType=\"video/mp4\"><Representation id=\"v\" bandwidth=\"1\">") +
                            c.segmenting + "</Representation></AdaptationSet></Period>"),
                    kAt, c.now);
    ASSERT_EQ(p.tracks.size(), 1u) << p.problem;
    std::vector<std::string> want;
    for (const std::string& a : c.addresses) want.push_back("http://m.example/" + a);
    EXPECT_EQ(addresses(p.tracks[0]), want);
  }
}

// A static MPD plays every period in turn: each track goes on with the next
// period's track of its kind, after a discontinuity and with that period's
// init map. A live one plays the period of now.
TEST(MpdReader, StaticPeriodsPlayInTurn) {
  // Makes a period with two video tracks and one audio track. A video track's id, bandwidth and
  // height are the same number, so an address shows which representation was chosen.
  const auto period = [](const std::string& attrs, const std::string& name, int heightA, int heightB) {
    const auto rep = [&](int height) {
      const std::string h = std::to_string(height);
      return "<Representation id=\"" + h + "\" bandwidth=\"" + h + "\" height=\"" + h + "\"/>";
    };
    return "<Period " + attrs + "><AdaptationSet mimeType=\"video/mp4\"><SegmentTemplate duration=\"1\" " +
           "initialization=\"" + name + "-$RepresentationID$.mp4\" media=\"" + name +
           "-$RepresentationID$-$Number$.m4s\"/>" + rep(heightA) + rep(heightB) + "</AdaptationSet>" +
           "<AdaptationSet mimeType=\"audio/mp4\"><SegmentTemplate duration=\"1\" media=\"" + name +
           "-a$Number$.m4s\"/><Representation id=\"a\" bandwidth=\"1\"/></AdaptationSet></Period>";
  };
  // The first period ends by its own duration at 2 s. The second has neither start nor duration,
  // so it begins there and ends at the third's start, 3 s. The third runs to the presentation's
  // end at 4 s.
  const std::string body = period("duration=\"PT2S\"", "ad", 360, 720) + period("", "show", 480, 240) +
                           period("start=\"PT3S\"", "end", 720, 360);
  const tv::DashPresentation p =
      tv::readMpd(mpd("type=\"static\" mediaPresentationDuration=\"PT4S\"", body), "http://m.example/x.mpd", 0);
  // Two video tracks and one audio track for the whole presentation, not three for each period.
  ASSERT_EQ(p.tracks.size(), 3u) << p.problem;
  const std::string m = "http://m.example/";
  // 2 s, then 1 s up to the third period's start, then 1 s to the end.
  EXPECT_EQ(addresses(p.tracks[0]), (std::vector<std::string>{m + "ad-360-1.m4s", m + "ad-360-2.m4s",
                                                              m + "show-480-1.m4s", m + "end-360-1.m4s"}));
  EXPECT_EQ(addresses(p.tracks[1]).back(), m + "end-720-1.m4s");
  EXPECT_EQ(addresses(p.tracks[2]).back(), m + "end-a1.m4s");
  // The order matters to a player: the discontinuity comes first, then the new init map, then the
  // segment they apply to.
  EXPECT_NE(tv::dashMediaPlaylist(p, 0).find("ad-360-2.m4s\n#EXT-X-DISCONTINUITY\n#EXT-X-MAP:URI=\"" + m +
                                             "show-480.mp4\"\n#EXTINF:1.000,\n" + m + "show-480-1.m4s\n"),
            std::string::npos)
      << tv::dashMediaPlaylist(p, 0);
  // Nothing comes before the first segment, so there is no break to mark.
  EXPECT_FALSE(p.tracks[0].segments[0].discontinuity);

  // At 4.5 s the third period, which began at 3 s and has no end of its own, is the current one.
  const tv::DashPresentation live =
      tv::readMpd(mpd("type=\"dynamic\" availabilityStartTime=\"2026-12-25T23:00:00Z\"", body),
                  "http://m.example/x.mpd", 1798239600 + 4.5);
  ASSERT_EQ(live.tracks.size(), 3u);
  for (const tv::DashSegment& s : live.tracks[0].segments) EXPECT_EQ(s.address.find(m + "end-"), 0u) << s.address;
}

// A sidx box as a muxer writes it: version 0 or 1, references of the given
// sizes (bit 31 set for a nested index) of 1 s at a 1000 timescale.
std::string sidx(int version, std::uint64_t firstOffset, const std::vector<std::uint32_t>& refs) {
  std::string body;
  // Box fields are big-endian, so the highest byte is written first.
  const auto put = [&body](std::uint64_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) body += char((v >> (8 * i)) & 0xff);
  };
  // The version takes the top byte and the flags, all zero here, the other three.
  put(std::uint64_t(version) << 24, 4);
  put(1, 4);     // reference_ID
  put(1000, 4);  // timescale
  // The earliest presentation time and the first offset are 4 bytes wide in version 0 and 8 in
  // version 1. A reader that ignores the version would misplace everything after them.
  put(0, version == 0 ? 4 : 8);
  put(firstOffset, version == 0 ? 4 : 8);
  // Two reserved bytes come before the 16-bit count of references.
  put(0, 2);
  put(refs.size(), 2);
  // Each reference takes 12 bytes: type bit and size, duration, and a last word that is the same
  // in each.
  for (const std::uint32_t r : refs) {
    put(r, 4);
    put(1000, 4);
    put(0x90000000u, 4);
  }
  std::string box;
  // A box's size counts its own 8-byte header. With two references in version 0 that is 24 + 24 +
  // 8 = 56.
  const std::uint64_t size = body.size() + 8;
  for (int i = 3; i >= 0; --i) box += char((size >> (8 * i)) & 0xff);
  return box + "sidx" + body;
}

struct SidxCase {
  const char* name;
  std::string bytes;
  std::vector<std::uint64_t> offsets;  // empty: not read
};

TEST(SidxReader, ReferencesBecomeByteRanges) {
  // A 12-byte box, 8 of header and 4 of content, that the reader must step over. Its length bytes
  // start with zeros, so the literal needs an explicit count.
  const std::string free = std::string("\0\0\0\x0c", 4) + "free" + "abcd";
  const std::string v0 = sidx(0, 0, {100, 200});
  const std::string v1 = sidx(1, 7, {50});
  for (const SidxCase& c : {
           // Pieces start right after the index box, plus its first offset. The 56-byte box at
           // 1000 puts them at 1056 and 1156; in the second case it is 1000 + 12 + 52 + 7 = 1071.
           SidxCase{"version 0", v0, {1000 + v0.size(), 1000 + v0.size() + 100}},
           SidxCase{"version 1 after another box, first offset", free + v1, {1000 + free.size() + v1.size() + 7}},
           SidxCase{"nested index", sidx(0, 0, {100, 0x80000000u | 64}), {}},
           SidxCase{"cut short", v0.substr(0, v0.size() - 1), {}},
           SidxCase{"no index", free, {}},
           SidxCase{"more pieces than held", sidx(0, 0, {1, 1, 1, 1, 1}), {}},
           SidxCase{"empty", "", {}},
       }) {
    SCOPED_TRACE(c.name);
    // 1000 is the place of these bytes in the file and 4 the most pieces accepted. Five references
    // give no result at all, not the first four.
    const auto pieces = tv::readSidx(c.bytes, 1000, 4);
    // An empty list in the case means that readSidx must return nothing, so both sides are
    // compared as yes or no before the value is used.
    ASSERT_EQ(pieces.has_value(), !c.offsets.empty());
    if (!pieces) continue;
    std::vector<std::uint64_t> offsets;
    for (const tv::IndexedPiece& piece : *pieces) offsets.push_back(piece.offset);
    EXPECT_EQ(offsets, c.offsets);
    // A duration of 1000 at timescale 1000 is one second.
    EXPECT_EQ(pieces->front().seconds, 1.0);
  }
}

// SegmentBase names the index; once read, the file is fetched in its pieces
// after its init (the Initialization range, else all before the index).
TEST(MpdReader, SegmentBaseIndexBecomesByteRanges) {
  // Only the SegmentBase element differs between the manifests, so each check shows the effect of
  // that element alone.
  const auto read = [](const std::string& base) {
    return tv::readMpd(mpd("type=\"static\" mediaPresentationDuration=\"PT2S\"",
                           "<Period><AdaptationSet mimeType=\"video/mp4\"><Representation id=\"v\" bandwidth=\"1\">"
                           "<BaseURL>f.mp4</BaseURL>" +
                               base + "</Representation></AdaptationSet></Period>"),
                       "http://m.example/x.mpd", 0);
  };
  tv::DashPresentation p = read("<SegmentBase indexRange=\"800-899\"/>");
  ASSERT_EQ(p.tracks.size(), 1u) << p.problem;
  ASSERT_EQ(p.tracks[0].segments.size(), 1u);
  // Offset and length again: 800-899 is 100 bytes from 800.
  EXPECT_EQ(p.tracks[0].segments[0].index, (tv::DashRange{800, 100}));
  EXPECT_EQ(tv::dashMediaPlaylist(p, 0).find("#EXT-X-MAP"), std::string::npos) << "unread, the file plays whole";
  // Each piece is offset, length and seconds. They replace segment 0, and since no Initialization
  // was given, the 800 bytes before the index become the init map.
  tv::expandIndexedSegment(p.tracks[0], 0, {{900, 50, 1.0}, {950, 70, 1.0}});
  EXPECT_NE(tv::dashMediaPlaylist(p, 0).find("#EXT-X-MAP:URI=\"http://m.example/f.mp4\",BYTERANGE=\"800@0\"\n"
                                             "#EXTINF:1.000,\n#EXT-X-BYTERANGE:50@900\nhttp://m.example/f.mp4\n"
                                             "#EXTINF:1.000,\n#EXT-X-BYTERANGE:70@950\nhttp://m.example/f.mp4\n"),
            std::string::npos)
      << tv::dashMediaPlaylist(p, 0);

  p = read("<SegmentBase indexRange=\"800-899\"><Initialization range=\"10-499\"/></SegmentBase>");
  // A stated Initialization range wins over the bytes before the index: 10-499 is 490 bytes from
  // 10.
  EXPECT_EQ(p.tracks[0].segments[0].mapRange, (tv::DashRange{10, 490}));
  // An index at byte 0 leaves nothing before it to serve as init, so without an Initialization the
  // index is not used, just as when no indexRange is given.
  for (const char* without : {"<SegmentBase/>", "<SegmentBase indexRange=\"0-99\"/>"})
    EXPECT_FALSE(read(without).tracks[0].segments[0].index) << without;
}

}  // namespace
