// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Time points for the benchmarks, off unless asked for with Qt's own logging
// rules: QT_LOGGING_RULES="telvane.timing.info=true". Each point prints
// "telvane.timing: NAME NANOSECONDS" with CLOCK_MONOTONIC, so a driver can put
// it beside its own clock. In a normal run it costs one flag test.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcTiming)

namespace tv {

void timingPoint(const char* name);

}  // namespace tv
