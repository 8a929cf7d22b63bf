#include "playback/playlist/playlist_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Format = tv::Playlist::Format;

std::string fixture(const std::string& name) {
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
  const char* problem = "";
};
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
        ReaderCase{"hls.m3u8", Format::NotAPlaylist, {}, "an HLS stream, which this player does not play"},
        ReaderCase{"web_page.asx", Format::NotAPlaylist, {}, "a web page, not a stream"},
        ReaderCase{"words.txt",
                   Format::NotAPlaylist,
                   {},
                   "a document that is neither a stream nor a playlist this player can read"}));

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
    const tv::Playlist p = tv::readPlaylist(text, "http://h/");
    EXPECT_EQ(p.format, Format::Asx) << text;
    ASSERT_EQ(p.entries.size(), 1u) << text;
    EXPECT_EQ(p.entries[0].refs.front(), "http://h/a") << text;
  }
}

}  // namespace
