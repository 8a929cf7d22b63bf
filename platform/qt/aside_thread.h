// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// One thread that runs jobs in the order given, away from the UI thread.
// Ending it asks the running job to stop, drops the jobs not begun and waits
// for the running one.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tv {

class AsideThread {
 public:
  using Job = std::function<void(const std::atomic<bool>& stop)>;

  AsideThread();
  ~AsideThread();
  AsideThread(const AsideThread&) = delete;
  AsideThread& operator=(const AsideThread&) = delete;

  void post(Job job);

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::atomic<bool> stop_{false};
  std::thread thread_;  // last: starts once the rest is made
};

}  // namespace tv
