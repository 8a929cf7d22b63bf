// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "support/timing/timing.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>

Q_LOGGING_CATEGORY(lcTiming, "telvane.timing", QtWarningMsg)

namespace tv {

// Written to the standard error in one write, past Qt's message handler: a
// playing picture makes three points a frame, and the handler's formatting
// and locking cost the process about 3 % of its CPU at 640x480, which the
// benchmarks then measured as the program's own.
void timingPoint(const char* name) {
  if (!lcTiming().isInfoEnabled()) return;
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const long long ns = static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
  char line[160];
  const int n = std::snprintf(line, sizeof line, "telvane.timing: %s %lld\n", name, ns);
  // A standard error that is gone loses the point, nothing more.
  if (n > 0 && n < int(sizeof line) && write(STDERR_FILENO, line, std::size_t(n)) < 0) return;
}

}  // namespace tv
