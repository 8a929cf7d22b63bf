// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The null packets in front of a TS: what the video library reads, seeks and
// sizes, whatever the stream's own first bytes look like.
#include "playback/playlist/ts_lead_in.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/memory_stream.h"

namespace {

using tv::test::MemoryStream;

std::string readAll(tv::RemoteStream& s, std::size_t step) {
  std::string out;
  std::string buffer(step, '\0');
  for (std::ptrdiff_t n; (n = s.read(buffer.data(), step)) > 0;) out.append(buffer, 0, std::size_t(n));
  return out;
}

// A TS whose first packets are also a tar header: "ustar" at byte 257.
std::string archiveHeaded() {
  std::string ts(188 * 5, '\0');
  for (std::size_t i = 0; i < ts.size(); i += 188) ts[i] = '\x47';
  ts.replace(257, 5, "ustar");
  ts.replace(2, 3, "-lh");
  return ts;
}

TEST(TsLeadIn, ReadsNullPacketsThenTheStreamInAnyStep) {
  const std::string body = archiveHeaded();
  for (const std::size_t step : {1, 100, 188, 564, 4096}) {
    tv::TsLeadIn s(std::make_unique<MemoryStream>(body));
    const std::string all = readAll(s, step);
    ASSERT_EQ(all.size(), body.size() + tv::TsLeadIn::kLength) << step;
    EXPECT_EQ(all.substr(tv::TsLeadIn::kLength), body) << step;
    for (std::size_t p = 0; p < tv::TsLeadIn::kLength; p += 188)
      EXPECT_EQ(all.substr(p, 4), std::string("\x47\x1F\xFF\x10", 4)) << step << " at " << p;
    EXPECT_NE(all.substr(257, 5), "ustar");
    EXPECT_NE(all.substr(2, 3), "-lh");
  }
}

TEST(TsLeadIn, SizesSeeksAndPeeksWithTheLeadInCounted) {
  const std::string body = archiveHeaded();
  tv::TsLeadIn s(std::make_unique<MemoryStream>(body));
  EXPECT_EQ(s.size(), body.size() + tv::TsLeadIn::kLength);
  ASSERT_TRUE(s.seek(tv::TsLeadIn::kLength + 300));
  EXPECT_EQ(readAll(s, 64), body.substr(300));
  ASSERT_TRUE(s.seek(tv::TsLeadIn::kLength - 4));  // back into the lead-in
  EXPECT_EQ(s.peek(10), std::string("\xFF\xFF\xFF\xFF", 4) + body.substr(0, 6));
  EXPECT_EQ(readAll(s, 3).substr(4), body);
  EXPECT_FALSE(s.seek(tv::TsLeadIn::kLength + body.size() + 1));  // past the end: the stream's own answer
}

}  // namespace
