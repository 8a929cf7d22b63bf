// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "platform/web/frame_throttle.h"

#include <QEvent>

namespace tv::web {

void FrameThrottle::pace(QObject* widget, int intervalMs) {
  widget->installEventFilter(new FrameThrottle(widget, intervalMs));
}

FrameThrottle::FrameThrottle(QObject* widget, int intervalMs) : QObject(widget), intervalMs_(intervalMs) {
  since_.start();
}

// A QQuickWidget renders on a short repeating timer that it starts when its
// scene changes and stops once it has rendered; a tick held back here comes
// again a few milliseconds later, so the render waits for the interval.
bool FrameThrottle::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::Timer) return QObject::eventFilter(watched, e);
  if (since_.elapsed() < intervalMs_) return true;
  since_.restart();
  return false;
}

}  // namespace tv::web
