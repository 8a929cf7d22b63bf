// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Server text as the screen shows it: bounded, cut between graphemes, and with
// no bidi control left that could make a name read as different text.
#include "support/display_text/display_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tv {
namespace {

struct Case {
  const char* name;
  std::string in;
  qsizetype limit;
  QString shown;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class DisplayText : public ::testing::TestWithParam<Case> {};

TEST_P(DisplayText, ShowsABoundedPrefixWithoutBidiControls) {
  EXPECT_EQ(displayText(GetParam().in, GetParam().limit).toStdString(), GetParam().shown.toStdString());
}

const QString kEllipsis(QChar(0x2026));

INSTANTIATE_TEST_SUITE_P(
    Table, DisplayText,
    ::testing::Values(Case{"Plain", "News", 10, "News"}, Case{"Markup", "<b>x</b>", 10, "<b>x</b>"},
                      Case{"Thai", "ช่อง", 10, QString::fromUtf8("ช่อง")}, Case{"ExactlyTheLimit", "abcd", 4, "abcd"},
                      Case{"CutWithEllipsis", "abcdef", 4, "abcd" + kEllipsis},
                      // U+202E makes "evil" read "live"; U+202C ends it.
                      Case{"OverrideRemoved", "\u202Eevil\u202C rtl", 20, "evil rtl"},
                      Case{"EmbeddingsAndIsolatesRemoved", "a\u202Ab\u202Bc\u202Dd\u2066e\u2067f\u2068g\u2069", 20,
                           "abcdefg"},
                      Case{"MarksKept", "a\u200Eb\u200Fc", 20, QString::fromUtf8("a\u200Eb\u200Fc")},
                      // A letter and its mark stay together: the cut goes before both.
                      Case{"CutBeforeACombiningMark", "abce\u0301f", 4, "abc" + kEllipsis},
                      // A character outside the BMP is two UTF-16 units; never split.
                      Case{"CutBeforeASurrogatePair", "abc\U0001F600", 4, "abc" + kEllipsis},
                      Case{"InvalidUtf8Replaced",
                           "a\xff"
                           "b",
                           10, QString::fromUtf8("a\uFFFDb")}),
    [](const auto& info) { return std::string(info.param.name); });

// However long the text, only a bounded prefix is read and shown.
TEST(DisplayTextOfHugeText, ReadsAndShowsABoundedPrefix) {
  std::string huge(50u << 20, 'x');
  huge.replace(0, 6, "\xE0\xB8\x8A\xE0\xB9\x88");  // "ช่" and then x's
  const QString shown = displayText(huge);
  EXPECT_EQ(shown.size(), kShownChars + 1);
  EXPECT_TRUE(shown.startsWith(QString::fromUtf8("ช่x")));
  EXPECT_EQ(shown.back(), QChar(0x2026));
  EXPECT_LT(shownBytes(huge).size(), std::size_t{8192});
  // A multi-byte character across the prefix's end is not split.
  std::string thai;
  while (thai.size() < 3 * std::size_t{kShownChars} * 4) thai += "\xE0\xB8\x8A";
  const std::string_view prefix = shownBytes(thai);
  EXPECT_EQ(prefix.size() % 3, 0u);
  EXPECT_EQ(displayText(thai).size(), kShownChars + 1);
}

TEST(PlainToolTip, EscapesMarkupAndKeepsOneLine) {
  EXPECT_EQ(plainToolTip("<b>a</b> & \"q\"").toStdString(),
            "<p style='white-space:pre'>&lt;b&gt;a&lt;/b&gt; &amp; &quot;q&quot;</p>");
  EXPECT_TRUE(plainToolTip("").isEmpty());
}

}  // namespace
}  // namespace tv
