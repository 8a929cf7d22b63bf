// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "playback/playlist/remote_stream.h"

namespace {

// A stream starts watching only once its request is made, which may be after
// the player gave up on it: the wake-up must come all the same, or its wait
// runs to the time-out.
TEST(Cancellation, WatchAfterCancelWakesAtOnce) {
  tv::Cancellation c;
  c.cancel();
  int wakes = 0;
  const int id = c.watch([&] { ++wakes; });
  EXPECT_EQ(wakes, 1);
  c.cancel();  // cancelled already: nobody is woken twice
  EXPECT_EQ(wakes, 1);
  c.unwatch(id);
  EXPECT_TRUE(c.cancelled());
}

TEST(Cancellation, WakesEveryWatcherOnceAndNotTheRemoved) {
  tv::Cancellation c;
  int first = 0, removed = 0, last = 0;
  c.watch([&] { ++first; });
  const int id = c.watch([&] { ++removed; });
  c.watch([&] { ++last; });
  c.unwatch(id);
  EXPECT_FALSE(c.cancelled());
  EXPECT_EQ(first + removed + last, 0);

  std::thread other([&] { c.cancel(); });
  other.join();
  c.cancel();
  EXPECT_TRUE(c.cancelled());
  EXPECT_EQ(first, 1);
  EXPECT_EQ(removed, 0);
  EXPECT_EQ(last, 1);
}

}  // namespace
