// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Whether a segment coming in will arrive before the picture runs out: the
// rest of it at the rate it has come so far, against the media already
// handed on ahead of the clock. A segment that will not is ended, so that a
// lower variant plays on instead of the picture waiting for it. Qt-free; pure.
#pragma once

#include <cstdint>
#include <optional>

namespace tv {

struct SegmentProgress {
  std::uint64_t received = 0;
  std::optional<std::uint64_t> total;  // when the server said
  double elapsed = 0;                  // seconds since its first read
};

// Less than this says too little about the rate.
inline constexpr double kSegmentMeasureSeconds = 0.25;
// A wait this short is cheaper than the segment it would cost.
inline constexpr double kSegmentSlackSeconds = 0.5;

// `runway`: seconds of media handed on ahead of the clock (negative when
// behind). Too late when the rest needs more than the runway and the slack;
// false while the rate or the size is not known.
bool arrivesTooLate(const SegmentProgress& progress, double runway);

}  // namespace tv
