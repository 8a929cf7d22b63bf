// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "platform/qt/aside_thread.h"

namespace tv {

// One mutex guards the queue between the callers of post() and the worker's loop, which sleeps
// until there is a job or the stop flag is up.
AsideThread::AsideThread() : thread_([this] { run(); }) {}

AsideThread::~AsideThread() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

void AsideThread::post(Job job) {
  {
    const std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void AsideThread::run() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
      if (stop_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Runs with the mutex released, so post() need not wait for a job to end.
    job(stop_);
  }
}

}  // namespace tv
