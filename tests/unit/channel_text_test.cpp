// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The channel list's text rules: where the file lives, how its bytes become
// lines, and how a document is decoded.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "channels/channel_names.h"
#include "channels/decode.h"
#include "channels/list_path.h"
#include "tests/support/entries.h"

namespace {

using Names = std::vector<std::string>;

// Goes through the index and reads every entry back, so the line, encoding and lookup tests all
// see what a list would show. The result of index is dereferenced unchecked, which relies on stop
// staying false: a stopped index returns null.
Names channelNames(const std::string& bytes) {
  const std::atomic<bool> stop{false};
  return tv::test::entries(*tv::ChannelNames::index(bytes, stop));
}

struct PathCase {
  const char* name;
  std::string directory;
  std::string path;
};

class ChannelListPath : public ::testing::TestWithParam<PathCase> {};

// The root is the case that a blind join gets wrong: "/" must give "/list.txt", not "//list.txt".
TEST_P(ChannelListPath, AddsOneSeparatorOnlyWhenMissing) {
  EXPECT_EQ(tv::listPath(GetParam().directory), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(Table, ChannelListPath,
                         ::testing::Values(PathCase{"Folder", "/opt/tv", "/opt/tv/list.txt"},
                                           PathCase{"Root", "/", "/list.txt"},
                                           PathCase{"TrailingSlash", "/opt/tv/", "/opt/tv/list.txt"},
                                           PathCase{"SpaceKept", "/opt/my tv", "/opt/my tv/list.txt"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The bytes are a std::string so that a case can hold a NUL, given with its length. In entries, {}
// means no line at all, while {""} means one empty line.
struct LineCase {
  const char* name;
  std::string bytes;
  Names entries;
};

class ChannelLineRule : public ::testing::TestWithParam<LineCase> {};

// A line end closes a line rather than parting two: "A\r\nB\r\n" gives two entries and no empty
// third, and "\r\n" alone gives one empty entry. Only CR followed by LF counts as a single end; in
// "A\n\rB" each byte ends a line, which leaves an empty entry between.
TEST_P(ChannelLineRule, GivesOneEntryPerLine) { EXPECT_EQ(channelNames(GetParam().bytes), GetParam().entries); }

// Thai "ช่อง" is AA E8 CD A7 in windows-874; "ก" is A1.
INSTANTIATE_TEST_SUITE_P(
    Table, ChannelLineRule,
    ::testing::Values(LineCase{"CrLfTerminated", "A\r\nB\r\n", {"A", "B"}}, LineCase{"LoneCr", "A\rB", {"A", "B"}},
                      LineCase{"EmptyLineInTheMiddleKept", "A\r\n\r\nB", {"A", "", "B"}},
                      LineCase{"NoFinalTerminator", "A\r\nB", {"A", "B"}}, LineCase{"EmptyFile", "", {}},
                      LineCase{"OnlyATerminator", "\r\n", {""}}, LineCase{"LoneLf", "A\nB\n", {"A", "B"}},
                      LineCase{"MixedEndings", "A\rB\nC\r\nD", {"A", "B", "C", "D"}},
                      LineCase{"LfCrIsTwoLineEnds", "A\n\rB", {"A", "", "B"}},
                      LineCase{"CrCrIsTwoLineEnds", "A\r\rB", {"A", "", "B"}},
                      LineCase{"SpacesKept", "  A \r\n\tB\t", {"  A ", "\tB\t"}},
                      LineCase{"NulKept", std::string("A\0B\r\n", 5), {std::string("A\0B", 3)}},
                      LineCase{"EndMarkerEndsText",
                               "A\r\nB\x1A"
                               "C\r\n",
                               {"A", "B"}},
                      LineCase{"EndMarkerFirst",
                               "\x1A"
                               "A\r\n",
                               {}},
                      LineCase{"EndMarkerAfterTerminator", "A\r\n\x1A", {"A"}},
                      // What lies behind the marker does not decide the encoding.
                      LineCase{"BytesAfterEndMarkerIgnored", "ช่อง\r\n\x1A\xFF", {"ช่อง"}},
                      LineCase{"Cp874Lines", "\xAA\xE8\xCD\xA7\r\n\xA1", {"ช่อง", "ก"}},
                      LineCase{"BomNotPartOfFirstName",
                               "\xEF\xBB\xBF"
                               "A\r\nB",
                               {"A", "B"}},
                      LineCase{"OnlyABom", "\xEF\xBB\xBF", {}},
                      LineCase{"OnlyEmptyLines", "\n\n\r\n\r", {"", "", "", ""}},
                      // One byte that is not UTF-8 makes the whole document windows-874,
                      // also the line that would have been valid UTF-8.
                      LineCase{"Cp874DecidedForWholeDocument", "\xE0\xB8\x8A\r\n\xA1", {"เธ\uFFFD", "ก"}},
                      LineCase{"LineEndsSurviveCp874", "\xA1\r\n\n\r\xA1", {"ก", "", "", "ก"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct Utf8Case {
  const char* name;
  std::string bytes;
  bool valid;
};

class ChannelUtf8Validation : public ::testing::TestWithParam<Utf8Case> {};

// This strictness decides how a list is read, since a document that is not valid UTF-8 is taken as
// windows-874. Accepting too much would leave Thai bytes undecoded, and refusing too much would
// garble good UTF-8.
TEST_P(ChannelUtf8Validation, IsStrict) { EXPECT_EQ(tv::isValidUtf8(GetParam().bytes), GetParam().valid); }

// The cases sit in pairs on both sides of a limit. E0 A0 80 is U+0800, the first character that
// needs three bytes, while E0 9F BF would be U+07FF, which fits in two and so is overlong.
// Likewise F4 8F BF BF is U+10FFFF, the last code point, and F4 90 80 80 lies just above it.
INSTANTIATE_TEST_SUITE_P(
    Table, ChannelUtf8Validation,
    ::testing::Values(Utf8Case{"Empty", "", true}, Utf8Case{"Ascii", "abc\r\n", true},
                      Utf8Case{"TwoByteBounds", "\xC2\x80\xDF\xBF", true},
                      Utf8Case{"ThreeByteBounds", "\xE0\xA0\x80\xEF\xBF\xBF", true},
                      Utf8Case{"LastBeforeSurrogates", "\xED\x9F\xBF", true},
                      Utf8Case{"FirstAfterSurrogates", "\xEE\x80\x80", true},
                      Utf8Case{"FourByteBounds", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", true},
                      Utf8Case{"StrayContinuation", "\x80", false}, Utf8Case{"OverlongTwoByte", "\xC0\xAF", false},
                      Utf8Case{"OverlongC1", "\xC1\xBF", false}, Utf8Case{"OverlongThreeByte", "\xE0\x9F\xBF", false},
                      Utf8Case{"OverlongFourByte", "\xF0\x8F\xBF\xBF", false},
                      Utf8Case{"Surrogate", "\xED\xA0\x80", false}, Utf8Case{"LastSurrogate", "\xED\xBF\xBF", false},
                      Utf8Case{"AboveMaximum", "\xF4\x90\x80\x80", false},
                      Utf8Case{"F5Lead", "\xF5\x80\x80\x80", false}, Utf8Case{"FFByte", "\xFF", false},
                      Utf8Case{"CutShortTwo", "A\xC2", false}, Utf8Case{"CutShortThree", "\xE0\xA0", false},
                      Utf8Case{"CutShortFour", "\xF0\x90\x80", false},
                      Utf8Case{"AsciiWhereContinuationDue",
                               "\xC2"
                               "A",
                               false},
                      Utf8Case{"AsciiAsThirdByte",
                               "\xE1\x80"
                               "A",
                               false}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty utf8 stands for a document without entries, not for one empty name.
struct DecodeCase {
  const char* name;
  std::string bytes;
  std::string utf8;
};

class ChannelDecoding : public ::testing::TestWithParam<DecodeCase> {};

// Each document is one line (or none), its name the decoded text.
TEST_P(ChannelDecoding, GivesUtf8) {
  // Holds only for bytes without CR, LF or 0x1A, which would split the document or cut it short.
  const Names names = channelNames(GetParam().bytes);
  EXPECT_EQ(names, GetParam().utf8.empty() ? Names{} : Names{GetParam().utf8});
}

// Expected texts were taken from the windows-874 table, not from the code
// under test: AA E8 CD A7 CB B9 D6 E8 A7 is "ช่องหนึ่ง".
INSTANTIATE_TEST_SUITE_P(Table, ChannelDecoding,
                         ::testing::Values(DecodeCase{"Empty", "", ""}, DecodeCase{"Ascii", "Channel 1", "Channel 1"},
                                           DecodeCase{"Utf8Thai", "ช่องหนึ่ง", "ช่องหนึ่ง"},
                                           DecodeCase{"LeadingBomDropped",
                                                      "\xEF\xBB\xBF"
                                                      "ช่องหนึ่ง",
                                                      "ช่องหนึ่ง"},
                                           DecodeCase{"LaterBomKept", "A\xEF\xBB\xBF", "A\xEF\xBB\xBF"},
                                           DecodeCase{"Cp874Thai", "\xAA\xE8\xCD\xA7\xCB\xB9\xD6\xE8\xA7", "ช่องหนึ่ง"},
                                           DecodeCase{"Cp874Symbols", "\x80\x85\xA0\xDF", "€…\u00A0฿"},
                                           DecodeCase{"OverlongReadAsCp874", "\xC0\xAF", "ภฏ"},
                                           DecodeCase{"SurrogateReadAsCp874", "\xED\xA0\x80", "ํ\u00A0€"},
                                           DecodeCase{"AboveMaximumReadAsCp874", "\xF4\x90\x80\x80", "๔\uFFFD€€"},
                                           DecodeCase{"CutShortReadAsCp874", "\xE0\xB8", "เธ"},
                                           DecodeCase{"UnmappableBecomeReplacement",
                                                      "A\xDB\xDE\xFC\xFF"
                                                      "B",
                                                      "A\uFFFD\uFFFD\uFFFD\uFFFD"
                                                      "B"}),
                         [](const auto& info) { return std::string(info.param.name); });

// No byte is dropped or turns into more than one character, whatever it is.
TEST(ChannelDecodingEveryByte, GivesExactlyOneCharacter) {
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would not
  // end.
  for (int b = 0; b < 256; ++b) {
    // These three shape the text instead of standing in it: CR or LF alone gives one empty name,
    // and 0x1A alone gives no name.
    if (b == '\r' || b == '\n' || b == 0x1A) continue;
    // A single byte from 0x80 up is not valid UTF-8, so the upper half of the loop goes through
    // the windows-874 table, while the lower half stays ASCII.
    const Names names = channelNames(std::string(1, static_cast<char>(b)));
    ASSERT_EQ(names.size(), 1u) << "byte " << b;
    const std::string& out = names[0];
    ASSERT_TRUE(tv::isValidUtf8(out)) << "byte " << b;
    // Counts characters by leaving out continuation bytes, which have the form 10xxxxxx. For \xA1
    // the output is E0 B8 81, where only E0 counts. The mask also works on a negative char, since
    // it keeps just the two top bits of the byte.
    const auto leads = std::count_if(out.begin(), out.end(), [](char ch) { return (ch & 0xC0) != 0x80; });
    EXPECT_EQ(leads, 1) << "byte " << b;
  }
}

}  // namespace

namespace {

// Names of every length, empty ones among them, behind each kind of line end:
// whichever name a read asks for is found, however far it lies from where
// the list last noted a line's start.
TEST(ChannelNamesLookup, FindsEveryNameOfALongList) {
  // Both encodings are run because a name's place is found in the file's bytes, while the name
  // handed out may be longer once decoded.
  for (const bool codePage : {false, true}) {
    SCOPED_TRACE(codePage ? "windows-874" : "UTF-8");
    Names expected;
    std::string bytes;
    // The order matters. After a lone "\r" comes a line ended by "\r\n", so even an empty name
    // there leaves "\r\r\n", which is two ends. Were "\n" to follow "\r", an empty name between
    // them would merge both into one line end and the count would be off.
    const char* const ends[] = {"\r\n", "\n", "\r"};
    for (int i = 0; i < 3000; ++i) {
      // The test for 7 comes first, so row 707, a multiple of both, is empty. Row 101 is 5101
      // bytes long and row 102 is "n102", so short, long and empty names lie between one another.
      std::string name = i % 7 == 0 ? "" : i % 101 == 0 ? std::string(5000 + i, 'x') : "n" + std::to_string(i);
      // One \xA1 is enough to make the whole document windows-874. The other rows are plain ASCII,
      // which reads the same in both encodings, so their expected text does not change.
      if (codePage && i % 3 == 0) {
        bytes += "\xA1" + name;
        expected.push_back("ก" + name);
      } else {
        bytes += name;
        expected.push_back(name);
      }
      bytes += ends[i % 3];
    }
    EXPECT_EQ(channelNames(bytes), expected);
  }
}

// The limit maxBytes counts bytes of the decoded UTF-8 name, not bytes of the file. The
// windows-874 name AA E8 CD A7 is four bytes in the file but twelve decoded, so a limit of 4 gives
// E0 B8 8A E0.
struct PrefixCase {
  const char* name;
  std::string bytes;
  std::size_t row;
  std::size_t maxBytes;
  std::string read;
};

class ChannelNamePrefix : public ::testing::TestWithParam<PrefixCase> {};

// The panel reads only what can show of a long name.
TEST_P(ChannelNamePrefix, ReadsAtMostWhatIsAskedFor) {
  const std::atomic<bool> stop{false};
  const auto names = tv::ChannelNames::index(GetParam().bytes, stop);
  // Rows count from 0. The limit may fall inside a character, so what comes back need not be valid
  // UTF-8 at its end, and a caller has to cope with a cut sequence.
  EXPECT_EQ(names->at(GetParam().row, GetParam().maxBytes), GetParam().read);
}

// "ช่อง" is E0 B8 8A E0 B9 88 E0 B8 AD E0 B8 87 in UTF-8, AA E8 CD A7 in windows-874.
INSTANTIATE_TEST_SUITE_P(Table, ChannelNamePrefix,
                         ::testing::Values(PrefixCase{"Utf8Cut", "ABCD\r\nE", 0, 2, "AB"},
                                           PrefixCase{"Utf8Whole", "ABCD\r\nE", 0, 100, "ABCD"},
                                           PrefixCase{"LineEndInsideTheLimit", "AB\r\nCD", 0, 3, "AB"},
                                           PrefixCase{"LaterRow", "AB\nCDEF\n", 1, 3, "CDE"},
                                           PrefixCase{"Utf8CutInsideACharacter", "ช่อง", 0, 4, "\xE0\xB8\x8A\xE0"},
                                           PrefixCase{"Cp874CutAfterDecoding", "\xAA\xE8\xCD\xA7", 0, 4,
                                                      "\xE0\xB8\x8A\xE0"},
                                           PrefixCase{"Cp874Whole", "\xAA\xE8\xCD\xA7\r\n", 0, 100, "ช่อง"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A list box's entries in the order they were added, single ones and runs alike.
TEST(PanelEntries, KeepTheOrderTheyWereAddedIn) {
  const std::atomic<bool> stop{false};
  tv::ListEntries list;
  list.add("first");
  list.append(tv::ChannelNames::index("A\r\nB\r\n", stop));
  // An empty run adds nothing, not even a blank entry, so "between" must follow "B" directly. It
  // also checks that a run of length zero does not upset the lookup of the entries behind it.
  list.append(tv::ChannelNames::index("", stop));
  list.add("between");
  list.append(tv::ChannelNames::index("C", stop));
  list.add("last");
  EXPECT_EQ(tv::test::entries(list), (Names{"first", "A", "B", "between", "C", "last"}));
}

// Ending the program stops the reading of a long list.
TEST(ChannelNamesLookup, StopsWhenAsked) {
  const std::atomic<bool> stop{true};
  // Null means stopped, which differs from an empty document: that gives a list with no entries.
  // The 4,194,304 line ends make an input long enough to be worth stopping, and no partial list is
  // handed out.
  EXPECT_EQ(tv::ChannelNames::index(std::string(1 << 22, '\n'), stop), nullptr);
}

}  // namespace
