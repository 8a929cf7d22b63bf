// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/player/serial_worker.h"

namespace tv {

// Hands tasks from posting threads to one loop through a mutex-guarded deque; quit_ ends the loop
// only once the deque is empty.
SerialWorker::SerialWorker() : thread_([this] { run(); }) {}

SerialWorker::~SerialWorker() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void SerialWorker::post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void SerialWorker::run() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return quit_ || !tasks_.empty(); });
      if (tasks_.empty()) return;  // quit_ and nothing left
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    // The mutex is released by now, so a task may itself call post() without a deadlock.
    task();
  }
}

}  // namespace tv
