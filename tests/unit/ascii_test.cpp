// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "support/text/ascii.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// The neighbours of the ranges: '@' and '[' sit beside 'A'..'Z' and differ
// from '`' and '{' by the case bit, so folding by that bit alone goes wrong.
TEST(Ascii, ClassifiesOnlyAsciiDigitsAndLetters) {
  for (const char c : std::string_view("0123456789")) EXPECT_TRUE(tv::isDigit(c)) << c;
  // '/' and ':' are the bytes just before '0' and just after '9'. The two bytes above 0x7F are
  // negative where char is signed, so they check that the range test holds for negative values
  // too.
  for (const char c : std::string_view("/:aA\xB2\xD9")) EXPECT_FALSE(tv::isDigit(c)) << c;
  for (const char c : std::string_view("azAZmQ")) EXPECT_TRUE(tv::isAlpha(c)) << c;
  // \xC4 and \xE4 are "Ä" and "ä" in Latin-1. They must not count as letters, whatever the locale
  // says.
  for (const char c : std::string_view("@[`{09_ \xC4\xE4")) EXPECT_FALSE(tv::isAlpha(c)) << c;
}

// The two results are held apart because they can differ: "abc" starts with "" but does not equal
// it.
struct FoldCase {
  const char* name;
  std::string_view a;
  std::string_view b;
  bool equal;
  bool starts;  // a starts with b
};

class AsciiFold : public ::testing::TestWithParam<FoldCase> {};

TEST_P(AsciiFold, SameWhenOnlyTheCaseOfAsciiLettersDiffers) {
  const FoldCase& c = GetParam();
  EXPECT_EQ(tv::equalNoCase(c.a, c.b), c.equal);
  // The order of the arguments matters here: "[play" does not start with "[playlist]", though the
  // reverse holds.
  EXPECT_EQ(tv::startsWithNoCase(c.a, c.b), c.starts);
}

// "\xC3\x84" is UTF-8 "Ä", "\xC3\xA4" "ä": bytes, never folded.
INSTANTIATE_TEST_SUITE_P(Table, AsciiFold,
                         ::testing::Values(FoldCase{"Same", "#EXTM3U", "#EXTM3U", true, true},
                                           FoldCase{"OtherCase", "#extm3u", "#EXTM3U", true, true},
                                           FoldCase{"Prefix", "[Playlist]\r\nFile1=a", "[playlist]", false, true},
                                           FoldCase{"PrefixLongerThanText", "[play", "[playlist]", false, false},
                                           FoldCase{"EmptyPrefix", "abc", "", false, true},
                                           FoldCase{"BothEmpty", "", "", true, true},
                                           FoldCase{"CaseBitOnPunctuation", "@[", "`{", false, false},
                                           FoldCase{"Utf8LettersNotFolded", "\xC3\x84", "\xC3\xA4", false, false},
                                           FoldCase{"DifferentLetter", "AES-128", "AES-129", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Ascii, LowersAsciiLettersAndKeepsEveryOtherByte) {
  EXPECT_EQ(tv::lowered("HTTP/1.1 404 Not Found"), "http/1.1 404 not found");
  // '@' is 0x40 and '[' is 0x5B, so setting bit 0x20 without a range check would give '`' and '{'.
  EXPECT_EQ(tv::lowered("@[Z]`{"), "@[z]`{");
  // Lowering by Latin-1 rules would turn \xC3 into \xE3 and break both UTF-8 sequences.
  EXPECT_EQ(tv::lowered("\xC3\x84Zz\xC3\x9F"), "\xC3\x84zz\xC3\x9F");
  // The lengths are given because a plain literal would end at the NUL and the test would compare
  // only "A" with "a".
  EXPECT_EQ(tv::lowered(std::string_view("A\0B", 3)), std::string("a\0b", 3));
  EXPECT_EQ(tv::toLower('Q'), 'q');
  EXPECT_EQ(tv::toLower('['), '[');
}

}  // namespace
