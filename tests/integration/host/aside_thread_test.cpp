// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The thread the update's file work runs on: jobs in the order given, and
// an end that stops the running job and drops the rest.
#include "platform/qt/aside_thread.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <vector>

namespace {

TEST(AsideThread, RunsJobsInTurnAndItsEndStopsTheRunningOne) {
  std::mutex mutex;
  std::vector<int> ran;
  auto record = [&](int n) {
    const std::lock_guard lock(mutex);
    ran.push_back(n);
  };
  std::promise<void> twoDone, started;
  {
    tv::AsideThread aside;
    aside.post([&](const std::atomic<bool>&) { record(1); });
    aside.post([&](const std::atomic<bool>&) {
      record(2);
      twoDone.set_value();
    });
    twoDone.get_future().wait();
    // A job that runs until it is told to stop, and one behind it.
    aside.post([&](const std::atomic<bool>& stop) {
      started.set_value();
      while (!stop) std::this_thread::yield();
      record(3);
    });
    aside.post([&](const std::atomic<bool>&) { record(4); });
    started.get_future().wait();
  }  // ends here: a test that hangs is a job that was never told to stop
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

}  // namespace
