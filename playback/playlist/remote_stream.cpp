// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/playlist/remote_stream.h"

#include <algorithm>

namespace tv {

void Cancellation::cancel() {
  std::lock_guard lock(mutex_);
  if (cancelled_) return;
  cancelled_ = true;
  for (const auto& [id, wake] : wakes_) wake();
}

bool Cancellation::cancelled() const { return cancelled_; }

int Cancellation::watch(std::function<void()> wake) {
  std::lock_guard lock(mutex_);
  // A watcher that comes late would otherwise wait for a cancel() that came already.
  if (cancelled_) wake();
  wakes_.emplace_back(++nextId_, std::move(wake));
  return nextId_;
}

void Cancellation::unwatch(int id) {
  std::lock_guard lock(mutex_);
  std::erase_if(wakes_, [id](const auto& w) { return w.first == id; });
}

}  // namespace tv
