// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Paces the renders of the web view's drawing widget to at most one per
// interval. The web engine starts its next frame only once the last one was
// shown, so this sets the banner's frame rate for the whole engine: a small
// ticker needs far fewer frames than the display's 60 a second.
#pragma once

#include <QElapsedTimer>
#include <QObject>

namespace tv::web {

class FrameThrottle final : public QObject {
 public:
  // Paces `widget` (the view's QQuickWidget) from now on; owned by it.
  static void pace(QObject* widget, int intervalMs);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  FrameThrottle(QObject* widget, int intervalMs);

  int intervalMs_;
  QElapsedTimer since_;
};

}  // namespace tv::web
