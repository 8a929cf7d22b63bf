// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The manifest rules without the network: telling a manifest, finding the
// marks of protection, the variants a master playlist declares, and which
// variant fits the picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "playback/playlist/manifest_sniff.h"
#include "playback/source/hls_variants.h"
#include "playback/source/rendition_choice.h"
#include "playback/source/variant_choice.h"

namespace {

using K = tv::ManifestKind;

TEST(ManifestSniff, TellsHlsAndDashFromPlaylistsAndPages) {
  struct Case {
    const char* head;
    K kind;
  };
  for (const Case c : {
           Case{"#EXTM3U\n#EXT-X-TARGETDURATION:6\n", K::Hls},
           Case{"\xEF\xBB\xBF\r\n#EXTM3U\r\n#EXT-X-VERSION:3\r\n", K::Hls},
           Case{"#EXTM3U\n#EXTINF:-1,News\nhttp://a/b.ts\n", K::None},  // a plain M3U playlist
           Case{"<?xml version=\"1.0\"?>\n<!-- made here --><MPD type=\"static\">", K::Dash},
           Case{"<dash:MPD xmlns:dash=\"urn:mpeg:dash:schema:mpd:2011\">", K::Dash},
           Case{"<MPDX>", K::None},
           Case{"<html><body>MPD</body></html>", K::None},
           Case{"<?xml version=\"1.0\"", K::None},  // cut inside the declaration
           Case{"", K::None},
       }) {
    EXPECT_EQ(tv::sniffManifest(c.head), c.kind) << c.head;
  }
}

TEST(ManifestSniff, ProtectionIsAnyKeyButClearAes128AndContentProtection) {
  struct Case {
    K kind;
    const char* text;
    bool protectedMedia;
  };
  for (const Case c : {
           Case{K::Hls, "#EXTM3U\n#EXT-X-KEY:METHOD=AES-128,URI=\"k\"\nseg.ts\n", false},
           Case{K::Hls, "#EXTM3U\n#EXT-X-KEY:URI=\"k\",KEYFORMAT=\"identity\",METHOD=AES-128\n", false},
           Case{K::Hls, "#EXTM3U\n#EXT-X-KEY:METHOD=NONE\n", false},
           Case{K::Hls, "#EXTM3U\r\n#EXT-X-KEY:METHOD=SAMPLE-AES,URI=\"skd://x\"\r\n", true},
           Case{K::Hls, "#EXTM3U\n#EXT-X-KEY:METHOD=AES-128,URI=\"k\",KEYFORMAT=\"com.vendor.drm\"\n", true},
           Case{K::Hls, "#EXTM3U\n#EXT-X-SESSION-KEY:METHOD=SAMPLE-AES-CTR,URI=\"data:x\"\n", true},
           Case{K::Hls, "#EXTM3U\n#EXT-X-KEY:URI=\"a,METHOD=SAMPLE-AES\",METHOD=AES-128\n", false},  // quoted comma
           Case{K::Dash, "<MPD><Period><AdaptationSet><ContentProtection schemeIdUri=\"x\"/>", true},
           Case{K::Dash, "<MPD><Period><AdaptationSet><cenc:ContentProtection/>", true},
           Case{K::Dash, "<MPD><Period><AdaptationSet mimeType=\"video/mp4\"/></Period></MPD>", false},
       }) {
    EXPECT_EQ(tv::manifestIsProtected(c.kind, c.text), c.protectedMedia) << c.text;
  }
}

TEST(HlsVariants, ReadsHeightAndBandwidthInOrder) {
  const std::string master =
      "\xEF\xBB\xBF#EXTM3U\r\n"
      "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"a\",URI=\"audio.m3u8\"\r\n"
      "#EXT-X-STREAM-INF:CODECS=\"avc1.4d401f,mp4a.40.2\",RESOLUTION=1920x1080,BANDWIDTH=5000000\r\n"
      "hd/index.m3u8?token=1\r\n"
      "#EXT-X-STREAM-INF:BANDWIDTH=800000\r\n"
      "#EXT-X-UNKNOWN-TAG:X=1\r\n"
      "sd.m3u8\r\n"
      "#EXT-X-STREAM-INF:BANDWIDTH=-5,RESOLUTION=640xabc\r\n"
      "bad.m3u8\r\n"
      "#EXT-X-STREAM-INF:BANDWIDTH=100\r\n";  // no address line: no variant
  const std::vector<tv::Variant> v = tv::readHlsVariants(master);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].height, 1080);
  EXPECT_EQ(v[0].bandwidth, 5000000);
  EXPECT_EQ(v[1].height, 0);
  EXPECT_EQ(v[1].bandwidth, 800000);
  EXPECT_EQ(v[2].height, 0);
  EXPECT_EQ(v[2].bandwidth, 0);
  EXPECT_TRUE(tv::readHlsVariants("#EXTM3U\n#EXTINF:1,\nseg.ts\n").empty());
}

TEST(VariantChoice, FitsThePictureWithinTheThroughput) {
  const std::vector<tv::Variant> ladder = {{1080, 6000000}, {360, 800000}, {720, 3000000}, {480, 1400000}, {0, 64000}};
  struct Case {
    int picture;
    std::int64_t throughput;
    std::size_t chosen;
  };
  for (const Case c : {
           Case{337, 0, 1},         // the default window: 360p, not 1080p
           Case{361, 0, 3},         // a line more: 480p
           Case{1024, 0, 0},        // full screen: the smallest at or above, 1080p
           Case{2160, 0, 0},        // taller than all: the tallest
           Case{0, 0, 4},           // not known yet: the lowest, which starts fastest
           Case{1024, 5000000, 2},  // 1080p does not fit the link: the tallest that does
           Case{1024, 3000000, 3},  // 720p needs headroom over its bandwidth
           Case{337, 100000, 4},    // nothing with a picture fits: the least bandwidth
       }) {
    EXPECT_EQ(tv::chooseVariant(ladder, c.picture, c.throughput), c.chosen)
        << c.picture << " lines at " << c.throughput << " bit/s";
  }
}

}  // namespace

namespace {

TEST(RenditionChoice, DesktopLanguageThenDefaultThenFirst) {
  const std::vector<tv::Rendition> audio = {{"en-US", false}, {"TH", false}, {"", true}};
  EXPECT_EQ(tv::chooseRendition(audio, "th"), 1);
  EXPECT_EQ(tv::chooseRendition(audio, "en"), 0);
  EXPECT_EQ(tv::chooseRendition(audio, "de"), 2);
  EXPECT_EQ(tv::chooseRendition(audio, ""), 2);
  EXPECT_EQ(tv::chooseRendition(std::vector<tv::Rendition>{{"fr", false}, {"es", false}}, "de"), 0);
  EXPECT_EQ(tv::chooseRendition({}, "th"), -1);
}

TEST(RenditionChoice, DesktopLanguageFromTheLocale) {
  EXPECT_EQ(tv::desktopLanguage(nullptr, nullptr, nullptr, "th_TH.UTF-8"), "th");
  EXPECT_EQ(tv::desktopLanguage("de:en", "fr_FR.UTF-8", nullptr, "th_TH.UTF-8"), "de");
  EXPECT_EQ(tv::desktopLanguage("", "", "en_GB.UTF-8", "th_TH"), "en");
  EXPECT_EQ(tv::desktopLanguage(nullptr, "C.UTF-8", nullptr, "th_TH"), "");
  EXPECT_EQ(tv::desktopLanguage(nullptr, nullptr, nullptr, nullptr), "");
}

}  // namespace
