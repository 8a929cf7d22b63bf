// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/source/segment_deadline.h"

#include <algorithm>

namespace tv {

bool arrivesTooLate(const SegmentProgress& progress, double runway) {
  if (progress.elapsed < kSegmentMeasureSeconds || progress.received == 0 || !progress.total ||
      *progress.total <= progress.received)
    return false;
  // For 1,000,000 of 3,000,000 bytes in 2 s, the rest needs 4 s: too late with a runway of 3 s
  // (3.5 with the slack), in time with 3.5.
  const double rate = double(progress.received) / progress.elapsed;
  const double rest = double(*progress.total - progress.received) / rate;
  return rest > std::max(0.0, runway) + kSegmentSlackSeconds;
}

}  // namespace tv
