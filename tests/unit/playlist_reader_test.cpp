// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/playlist/playlist_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "playback/playlist/address_opener.h"
#include "playback/playlist/remote_stream.h"

namespace {

using Format = tv::Playlist::Format;

// Gives playlist documents to readPlaylist and checks the format it finds, the addresses in order
// and the limits it keeps. Small documents come from fixture files, whose entries are flattened
// into strings for comparison, while those at the size cap are built in memory. The second
// argument is the document's own address, from which relative references are resolved; this is why
// /tesmo/norvelasx/ turns up in many expected results. The last tests cover the address limit,
// numbered keys and cancellation.
std::string fixture(const std::string& name) {
  // Binary mode keeps line ends and UTF-16 bytes as they are in the file. A file that cannot be
  // opened gives an empty string, which the test catches before it reads the playlist.
  std::ifstream in(std::string(TELVANE_UNIT_FIXTURES) + "/playlists/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// An entry as "ref|ref", with "@" in front for an ENTRYREF.
std::vector<std::string> summary(const tv::Playlist& p) {
  std::vector<std::string> out;
  for (const tv::Playlist::Entry& e : p.entries) {
    std::string line = e.playlistRef ? "@" : "";
    for (std::size_t i = 0; i < e.refs.size(); ++i) line += (i ? "|" : "") + e.refs[i];
    out.push_back(line);
  }
  return out;
}

struct ReaderCase {
  const char* file;
  Format format;
  std::vector<std::string> entries;
  // Defaults to None, so only the rows for documents that are not playlists name a problem.
  tv::PlaylistProblem problem = tv::PlaylistProblem::None;
};
// GoogleTest finds this through the type's namespace and prints the file's name for a failing row;
// otherwise it would dump the raw bytes of the struct.
void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.file; }

class PlaylistFile : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(PlaylistFile, GivesItsEntriesInOrder) {
  const ReaderCase& c = GetParam();
  const std::string bytes = fixture(c.file);
  ASSERT_FALSE(bytes.empty()) << c.file;
  const tv::Playlist p = tv::readPlaylist(bytes, "http://tv.example/tesmo/norvelasx/channel.asx");
  EXPECT_EQ(p.format, c.format);
  EXPECT_EQ(summary(p), c.entries);
  EXPECT_EQ(p.problem, c.problem);
}

// In UTF-8, and expected from both UTF-16 fixtures: addresses come out in UTF-8 whatever the
// encoding of the document.
const std::string kThai = "\xE0\xB8\x8A\xE0\xB9\x88\xE0\xB8\xAD\xE0\xB8\x87";

INSTANTIATE_TEST_SUITE_P(
    Fixtures, PlaylistFile,
    ::testing::Values(
        ReaderCase{
            "mixed_case_crlf.asx", Format::Asx, {"http://tv.example/live/one.wmv?a=1&b=2", "mms://tv.example/two"}},
        ReaderCase{
            "entryref.asx",
            Format::Asx,
            {"http://tv.example/a.wmv", "@http://tv.example/tesmo/norvelasx/more.asx", "http://tv.example/c.wmv"}},
        ReaderCase{"base.asx",
                   Format::Asx,
                   {"http://cdn.example/live/one.wmv", "http://other.example/two.wmv", "http://cdn.example/three.wmv"}},
        ReaderCase{"utf16le_bom.asx", Format::Asx, {"http://tv.example/" + kThai + ".wmv"}},
        ReaderCase{"utf16be_no_bom.asx", Format::Asx, {"http://tv.example/" + kThai + ".wmv"}},
        ReaderCase{"bom_missing_end_tags.asx", Format::Asx, {"http://tv.example/one.wmv", "http://tv.example/two.wmv"}},
        ReaderCase{"alternatives.asx", Format::Asx, {"http://primary.example/live|http://backup.example/live"}},
        ReaderCase{"entities.asx", Format::Asx, {"file:///etc/passwd", "http://tv.example/\xC3\xA9t\xC3\xA9.wmv"}},
        ReaderCase{"extended.m3u",
                   Format::M3u,
                   {"http://tv.example/one.ts", "http://tv.example/tesmo/norvelasx/clips/two.ts"}},
        ReaderCase{"plain.m3u", Format::M3u, {"http://tv.example/one.mp3", "http://tv.example/two.mp3"}},
        ReaderCase{"numbered.pls", Format::Pls, {"http://radio.example/main", "http://radio.example/backup"}},
        ReaderCase{"reference.asx",
                   Format::Reference,
                   {"http://tv.example/live?MSWMExt=.asf", "http://tv.example:8080/live?MSWMExt=.asf"}},
        ReaderCase{"hls.m3u8", Format::NotAPlaylist, {}, tv::PlaylistProblem::Hls},
        ReaderCase{"web_page.asx", Format::NotAPlaylist, {}, tv::PlaylistProblem::WebPage},
        ReaderCase{"words.txt", Format::NotAPlaylist, {}, tv::PlaylistProblem::Unreadable}));

// The five entries beyond the limit are dropped, and those before them are still given.
TEST(PlaylistReader, KeepsAtMostTheEntryLimit) {
  std::string asx = "<asx>";
  for (std::size_t i = 0; i < tv::kMaxPlaylistEntries + 5; ++i)
    asx += "<entry><ref href=\"http://h/" + std::to_string(i) + "\"/></entry>";
  EXPECT_EQ(tv::readPlaylist(asx, "http://h/").entries.size(), tv::kMaxPlaylistEntries);
}

TEST(PlaylistReader, CutShortDocumentsKeepWhatTheySaid) {
  // Cut inside an attribute, inside a tag and inside a comment.
  for (const char* text :
       {"<asx><entry><ref href=\"http://h/a\"/></entry><entry><ref href=\"http://h/",
        "<asx><entry><ref href=\"http://h/a\"/><ref href", "<asx><entry><ref href=\"http://h/a\"/><!-- x"}) {
    // The second entry or reference has no complete address in any of the three texts, so just the
    // first remains, and the format is still recognised although the closing tags are missing.
    const tv::Playlist p = tv::readPlaylist(text, "http://h/");
    EXPECT_EQ(p.format, Format::Asx) << text;
    ASSERT_EQ(p.entries.size(), 1u) << text;
    EXPECT_EQ(p.entries[0].refs.front(), "http://h/a") << text;
  }
}

// `unit` repeated to fill the rest of a document of the size cap.
std::string filled(std::size_t room, const std::string& unit) {
  // Holds only whole units, so the result may fall short of the room by up to one byte less than a
  // unit: a room of 10 and "abc" give 9 bytes. The unit must not be empty, or the loop would never
  // end.
  std::string out;
  out.reserve(room);
  while (out.size() + unit.size() <= room) out += unit;
  return out;
}

struct CapCase {
  const char* name;
  // A function and not a string, so a document of this size is built when its test runs and not
  // when the table is set up.
  std::function<std::string()> document;  // at the size cap
  std::size_t entries;
  std::string first;  // the first entry's first address
};
void PrintTo(const CapCase& c, std::ostream* os) { *os << c.name; }

class AtTheSizeCap : public ::testing::TestWithParam<CapCase> {};

// Shapes that took minutes when each step re-read what came before: read in
// full, to the right addresses (how fast is the benchmark's and the fuzzer's
// time-out's to hold).
TEST_P(AtTheSizeCap, IsReadInFull) {
  const std::string doc = GetParam().document();
  // Makes sure that a shape really comes near the cap: a change to its parts that leaves it 64
  // bytes short or more fails here, not by quietly testing less.
  ASSERT_GT(doc.size(), tv::kMaxPlaylistBytes - 64);
  ASSERT_LE(doc.size(), tv::kMaxPlaylistBytes);
  const tv::Playlist p = tv::readPlaylist(doc, "http://tv.example/tesmo/norvelasx/c.asx");
  ASSERT_EQ(p.entries.size(), GetParam().entries);
  EXPECT_EQ(p.entries.front().refs.front(), GetParam().first);
}

constexpr std::size_t kCap = tv::kMaxPlaylistBytes;
// This is 32 bytes and the closing part 17, so a filling of kCap - 64 makes a document of kCap -
// 15, inside the window that the test demands.
const std::string kOpen = "<asx><entry><ref href=\"http://h/";
const std::string kClose = "\"/></entry></asx>";

INSTANTIATE_TEST_SUITE_P(
    Shapes, AtTheSizeCap,
    ::testing::Values(CapCase{"Ampersands", [] { return kOpen + std::string(kCap - 64, '&') + kClose; }, 1,
                              "http://h/" + std::string(kCap - 64, '&')},
                      CapCase{"HexReferencesWithoutEnd", [] { return kOpen + filled(kCap - 64, "&#x") + kClose; }, 1,
                              "http://h/" + filled(kCap - 64, "&#x")},
                      // The base grows a folder at each BASE and loses them again: every
                      // step is short, the base long.
                      CapCase{"BaseChainThereAndBack",
                              [] {
                                // A step down takes 17 bytes and a step back 18, 35 for the pair.
                                // Dividing the room by 35 and multiplying by 17 therefore leaves
                                // space for exactly as many steps back, and the base ends in the
                                // folder where it began.
                                const std::string there = filled((kCap - 64) / 35 * 17, "<base href=\"a/\"/>");
                                const std::size_t steps = there.size() / std::string("<base href=\"a/\"/>").size();
                                std::string back;
                                for (std::size_t i = 0; i < steps; ++i) back += "<base href=\"../\"/>";
                                return "<asx>" + there + back + "<ref href=\"x.wmv\"/></asx>";
                              },
                              1, "http://tv.example/tesmo/norvelasx/x.wmv"},
                      // Dot segments in every BASE, then one of a hundred thousand "../".
                      CapCase{"DotSegmentBases",
                              [] {
                                const std::string unit = "<base href=\"a/b/../\"/>";
                                // The path starts at the root, so the folders gathered before it
                                // no longer count. The "../" parts remove d and then have nothing
                                // left to remove, which leaves /e/ as the folder of x.
                                const std::string up =
                                    "<base href=\"/d/" + filled(kCap / 8, "../") + "e/\"/><ref href=\"x\"/>";
                                // The 16 bytes held back cover the 11 of the opening and closing
                                // tags.
                                return "<asx>" + filled(kCap - up.size() - 16, unit) + up + "</asx>";
                              },
                              1, "http://tv.example/e/x"},
                      // An entry's own BASEs: only the last one counts.
                      CapCase{"EntryBases",
                              [] {
                                // Each BASE in an entry is resolved from the document's folder and
                                // replaces the one before. If they piled up, the result would hold
                                // a long row of e/ folders before last/.
                                const std::string tail = "<base href=\"last/\"/><ref href=\"x\"/></entry></asx>";
                                return "<asx><entry>" + filled(kCap - tail.size() - 16, "<base href=\"e/\"/>") + tail;
                              },
                              1, "http://tv.example/tesmo/norvelasx/last/x"},
                      // A base longer than any server takes resolves no relative reference.
                      CapCase{"BaseThatOnlyGrows",
                              [] {
                                // The relative x gives no entry at all, while the complete mms
                                // address needs no base, so it is the one entry left.
                                const std::string tail = "<ref href=\"x\"/><ref href=\"mms://m/live\"/></asx>";
                                return "<asx>" + filled(kCap - tail.size() - 16, "<base href=\"a/\"/>") + tail;
                              },
                              1, "mms://m/live"},
                      CapCase{"AlternativesInOneEntry",
                              [] { return "<asx><entry>" + filled(kCap - 32, "<ref href=\"x\"/>") + "</entry></asx>"; },
                              1, "http://tv.example/tesmo/norvelasx/x"},
                      CapCase{"AttributesInOneTag",
                              [] { return "<asx><ref " + filled(kCap - 64, "a=b ") + "href=\"x\"/></asx>"; }, 1,
                              "http://tv.example/tesmo/norvelasx/x"},
                      CapCase{"EmptyLines", [] { return "#EXTM3U" + std::string(kCap - 32, '\n') + "x.ts\n"; }, 1,
                              "http://tv.example/tesmo/norvelasx/x.ts"}),
    [](const auto& info) { return std::string(info.param.name); });

// The first entry alone uses up the limit, with five references to spare. The second then gets no
// address and is left out altogether, not kept as an empty entry.
TEST(PlaylistReader, AlternativesCountTowardsTheAddressLimit) {
  std::string asx = "<asx><entry>";
  for (std::size_t i = 0; i < tv::kMaxPlaylistEntries + 5; ++i) asx += "<ref href=\"" + std::to_string(i) + "\"/>";
  asx += "</entry><entry><ref href=\"late\"/></entry></asx>";
  const tv::Playlist p = tv::readPlaylist(asx, "http://h/");
  ASSERT_EQ(p.entries.size(), 1u);
  EXPECT_EQ(p.entries[0].refs.size(), tv::kMaxPlaylistEntries);
}

// Numbered keys play in the order of their numbers, whatever the order of
// the lines; only the lowest numbers are kept.
TEST(PlaylistReader, NumberedListsKeepTheLowestNumbers) {
  std::string pls = "[playlist]\n";
  // Written from the highest number down, so the 500 numbers that must go come first. A reader
  // that kept the first lines it met would lose File1 to File500.
  for (std::size_t n = tv::kMaxPlaylistEntries + 500; n > 0; --n)
    pls += "File" + std::to_string(n) + "=u" + std::to_string(n) + "\n";
  const tv::Playlist p = tv::readPlaylist(pls, "http://h/");
  ASSERT_EQ(p.entries.size(), tv::kMaxPlaylistEntries);
  // The numbers are compared as numbers: sorted as text, File10 would come before File2 and the
  // last entry would be a different one.
  EXPECT_EQ(p.entries.front().refs.front(), "http://h/u1");
  EXPECT_EQ(p.entries.back().refs.front(), "http://h/u" + std::to_string(tv::kMaxPlaylistEntries));
}

// A new address or the program's end cancels the input: reading stops
// there, whatever is left of the document.
TEST(PlaylistReader, StopsOnceCancelled) {
  std::string asx = "<asx>", m3u = "#EXTM3U\n", pls = "[playlist]\n";
  for (int i = 1; i <= 200; ++i) {
    asx += "<entry><ref href=\"" + std::to_string(i) + "\"/></entry>";
    m3u += std::to_string(i) + ".ts\n";
    pls += "File" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  }
  // Passed to all the readings below. Until cancel() is called it must change nothing, so each
  // format first gives its full 200 entries; this shows that the empty results afterwards come
  // from cancelling.
  tv::Cancellation cancel;
  for (const std::string* doc : {&asx, &m3u, &pls})
    EXPECT_EQ(tv::readPlaylist(*doc, "http://h/", &cancel).entries.size(), 200u);
  // One call is enough for all three readings that follow, since the object stays cancelled.
  // Already cancelled at the start, they give not even a first entry.
  cancel.cancel();
  for (const std::string* doc : {&asx, &m3u, &pls})
    EXPECT_TRUE(tv::readPlaylist(*doc, "http://h/", &cancel).entries.empty()) << *doc;
}

}  // namespace
