// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// When a segment coming in is given up: its rest at the rate so far against
// the media already handed on.
#include "playback/source/segment_deadline.h"

#include <gtest/gtest.h>

namespace {

struct LateCase {
  const char* name;
  tv::SegmentProgress progress;
  double runway;
  bool late;
};

TEST(SegmentDeadline, GivesUpOnlyWhatCannotArriveInTime) {
  for (const LateCase& c : {
           // 300 of 6000 bytes in 0.25 s: the rest needs 4.75 s.
           LateCase{"slow, little ahead", {300, 6000, 0.25}, 3.0, true},
           LateCase{"slow, far enough ahead", {300, 6000, 0.25}, 5.0, false},
           LateCase{"slow, behind the clock", {300, 6000, 0.25}, -2.0, true},
           LateCase{"nearly in while behind", {5900, 6000, 1.0}, -2.0, false},
           LateCase{"on pace", {3000, 6000, 0.3}, 1.0, false},
           LateCase{"too soon to tell", {10, 6000, 0.1}, 0.0, false},
           LateCase{"size not known", {300, std::nullopt, 5.0}, 0.0, false},
           LateCase{"all in", {6000, 6000, 9.0}, 0.0, false},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tv::arrivesTooLate(c.progress, c.runway), c.late);
  }
}

}  // namespace
