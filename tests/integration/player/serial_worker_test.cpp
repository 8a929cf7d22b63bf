// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The one thread the player keeps every libvlc call on.
#include "playback/player/serial_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

// Tasks from several threads run one at a time, each thread's in the order it
// posted them, all on the worker's own thread.
TEST(SerialWorker, RunsTasksOneAtATimeInTheOrderPosted) {
  constexpr int kThreads = 4, kTasks = 500;
  std::vector<std::vector<int>> seen(kThreads);
  std::atomic<int> running{0};
  std::atomic<bool> overlapped{false};
  std::mutex idMutex;
  std::optional<std::thread::id> worker;
  bool oneThread = true;
  {
    tv::SerialWorker serial;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
      posters.emplace_back([&, t] {
        for (int i = 0; i < kTasks; ++i)
          serial.post([&, t, i] {
            if (running.fetch_add(1) != 0) overlapped = true;
            {
              std::lock_guard lock(idMutex);
              if (!worker) worker = std::this_thread::get_id();
              oneThread = oneThread && *worker == std::this_thread::get_id();
            }
            seen[t].push_back(i);
            running.fetch_sub(1);
          });
      });
    for (auto& p : posters) p.join();
  }
  EXPECT_FALSE(overlapped);
  EXPECT_TRUE(oneThread);
  ASSERT_TRUE(worker);
  EXPECT_NE(*worker, std::this_thread::get_id());
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), std::size_t(kTasks)) << "thread " << t;
    for (int i = 0; i < kTasks; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
  }
}

// The player's destructor posts libvlc's release last and relies on it: what
// was posted before the worker goes runs, even while a task is still busy
// when the destruction begins.
TEST(SerialWorker, RunsEveryPostedTaskBeforeItIsDestroyed) {
  std::atomic<bool> destroying{false};
  std::vector<int> ran;
  auto serial = std::make_unique<tv::SerialWorker>();
  serial->post([&] {
    destroying.wait(false);  // busy until the destructor is called
    ran.push_back(0);
  });
  for (int i = 1; i <= 100; ++i) serial->post([&, i] { ran.push_back(i); });
  destroying = true;
  destroying.notify_all();
  serial.reset();
  ASSERT_EQ(ran.size(), 101u);
  for (int i = 0; i <= 100; ++i) EXPECT_EQ(ran[i], i);
}

}  // namespace
