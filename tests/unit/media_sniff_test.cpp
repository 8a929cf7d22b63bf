// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/playlist/media_sniff.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Verdict = tv::MediaFormat::Verdict;

// Feeds the first bytes of many kinds of body to sniffMedia and compares the verdict and the
// demuxer name. Each table row runs as its own test, and the helpers build the heads, either
// padding a signature to a fixed size or repeating whole transport stream packets. Length matters
// as well as signature, since too few bytes of an unfinished body give NeedMore instead of a
// refusal.
std::string padded(std::string start, std::size_t size = 600, char fill = '\0') {
  start.resize(size, fill);
  return start;
}

// Each packet is 188 bytes and starts with the sync byte 0x47. The length 4 is given because the
// third byte is zero and would end a plain literal.
std::string tsPackets(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += padded(std::string("\x47\x40\x00\x10", 4), 188, '\xFF');
  return s;
}

struct SniffCase {
  const char* name;
  std::string head;
  // True when the body ends with these bytes: five Matroska bytes are then enough, while two bytes
  // of an unfinished stream ask for more.
  bool complete;
  Verdict verdict;
  const char* demux;
};
// Lets gtest print a failing row by its name instead of its raw bytes.
void PrintTo(const SniffCase& c, std::ostream* os) { *os << c.name; }

class Sniff : public ::testing::TestWithParam<SniffCase> {};

TEST_P(Sniff, KnowsTheContainerOrRefuses) {
  const tv::MediaFormat f = tv::sniffMedia(GetParam().head, GetParam().complete);
  EXPECT_EQ(f.verdict, GetParam().verdict);
  EXPECT_EQ(f.demux, GetParam().demux);
}

// Row names become test names, so they must be unique and hold only letters, digits or
// underscores. TsLostSync has 0x12 at offset 188, where the second sync byte is due.
INSTANTIATE_TEST_SUITE_P(
    Table, Sniff,
    ::testing::Values(
        SniffCase{"Ts", tsPackets(4), false, Verdict::Media, "ts"},
        SniffCase{"TsLostSync", tsPackets(1) + padded("\x12", 188) + tsPackets(1), false, Verdict::NotMedia, ""},
        SniffCase{"TsNeedsTwoPackets", tsPackets(1) + "\x47", false, Verdict::NeedMore, ""},
        SniffCase{"Asf", padded(std::string("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16)),
                  false, Verdict::Media, "asf"},
        SniffCase{"Mp4",
                  padded(std::string("\0\0\0\x20"
                                     "ftypisom",
                                     12)),
                  false, Verdict::Media, "mp4"},
        SniffCase{"Matroska", padded("\x1A\x45\xDF\xA3"), false, Verdict::Media, "mkv"},
        SniffCase{"Ogg", padded("OggS"), false, Verdict::Media, "ogg"},
        SniffCase{"Flv", padded("FLV\x01\x05"), false, Verdict::Media, "avformat"},
        SniffCase{"Mp3Frame", padded("\xFF\xFB\x90\x64"), false, Verdict::Media, "es"},
        SniffCase{"AdtsAac", padded("\xFF\xF1\x50\x80"), false, Verdict::Media, "es"},
        SniffCase{"ShortCompleteBody", std::string("\x1A\x45\xDF\xA3\x01", 5), true, Verdict::Media, "mkv"},
        SniffCase{"FewBytesSoFar", "\x47\x40", false, Verdict::NeedMore, ""},
        SniffCase{"Asx", padded("<asx version=\"3.0\">", 600, ' '), false, Verdict::NotMedia, ""},
        SniffCase{"Hls", padded("#EXTM3U\n#EXT-X-TARGETDURATION:10\n", 600, '\n'), false, Verdict::NotMedia, ""},
        SniffCase{"Gzip", padded("\x1F\x8B\x08"), false, Verdict::NotMedia, ""},
        SniffCase{"Utf16Mark", padded("\xFF\xFE<\0a\0"), false, Verdict::NotMedia, ""},
        // A TS start with an HDS manifest in its first bytes, before any zero byte.
        SniffCase{"HdsInsideTs", padded("\x47\x41\x11\x10<manifest>", 188, '\xFF') + tsPackets(3), false,
                  Verdict::NotMedia, ""},
        SniffCase{"Empty", "", true, Verdict::NotMedia, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
