// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "support/wire/wire_url.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs tv::wireUrl over a table of inputs and exact expected outputs, one test per row. A row's
// name becomes the suffix of its test, so it must be unique and alphanumeric. The strings are
// std::string so that a row can carry a NUL: ControlsAndDel passes the length 11, without which
// its input would end before the \0.
struct Case {
  const char* name;
  std::string in;
  std::string out;
};

class WireUrl : public ::testing::TestWithParam<Case> {};

// The comparison is byte for byte, so the case of hex digits counts: an existing %2f must stay
// lower case, while new escapes are expected in upper case, as in %7F. A percent sign without two
// hex digits after it becomes %25, so "/%2/" gives "/%252/".
TEST_P(WireUrl, EncodesOnlyWhatMayNotTravelRaw) { EXPECT_EQ(tv::wireUrl(GetParam().in), GetParam().out); }

// Thai "ช่อง" is E0 B8 8A E0 B9 88 E0 B8 AD E0 B8 87 in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Table, WireUrl,
    ::testing::Values(
        Case{"Empty", "", ""},
        Case{"PlainUrlUnchanged", "http://127.0.0.1:8470/tesmo/kestrix.asx", "http://127.0.0.1:8470/tesmo/kestrix.asx"},
        Case{"Space", "http://h/tesmo/norvelasx/Channel One.asx", "http://h/tesmo/norvelasx/Channel%20One.asx"},
        Case{"LeadingAndTrailingSpace", " http://h/a ", "%20http://h/a%20"},
        Case{"ExistingEscapeKept", "http://h/a%20b%2f%C3%A9", "http://h/a%20b%2f%C3%A9"},
        Case{"StrayPercentEncoded", "http://h/100%/%zz/%2/%", "http://h/100%25/%25zz/%252/%25"},
        Case{"DelimitersKept", "http://u:p@h:1/p;x?a=1&b=2+3,4#frag[0]", "http://u:p@h:1/p;x?a=1&b=2+3,4#frag[0]"},
        Case{"UnsafePunctuation", "http://h/\"<>\\^`{|}", "http://h/%22%3C%3E%5C%5E%60%7B%7C%7D"},
        Case{"ControlsAndDel",
             std::string("a\tb\nc\rd\x7f"
                         "e\0f",
                         11),
             "a%09b%0Ac%0Dd%7Fe%00f"},
        Case{"Utf8Thai", "http://h/\xE0\xB8\x8A\xE0\xB9\x88\xE0\xB8\xAD\xE0\xB8\x87.asx",
             "http://h/%E0%B8%8A%E0%B9%88%E0%B8%AD%E0%B8%87.asx"},
        Case{"SafeAsciiKept", "AZaz09-._~!$'()*", "AZaz09-._~!$'()*"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
