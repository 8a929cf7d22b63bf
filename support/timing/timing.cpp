// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "support/timing/timing.h"

#include <time.h>

Q_LOGGING_CATEGORY(lcTiming, "telvane.timing", QtWarningMsg)

namespace tv {

void timingPoint(const char* name) {
  if (!lcTiming().isInfoEnabled()) return;
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const long long ns = static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
  qCInfo(lcTiming, "%s %lld", name, ns);
}

}  // namespace tv
