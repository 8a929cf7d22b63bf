// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/player.h"

namespace tv {
namespace {

struct Heard {
  std::vector<std::string> events;
  PlayerEvents as(const std::string& who) {
    return {.repaintNeeded = [this, who] { events.push_back(who + " repaint"); },
            .frameReady = [this, who] { events.push_back(who + " frame"); },
            .statusChanged = [this, who] { events.push_back(who + " status"); }};
  }
};

TEST(PlayerListeners, EachEventReachesTheListenersInTheOrderTheyBegan) {
  PlayerListeners listeners;
  Heard heard;
  PlayerSubscription a = listeners.add(heard.as("a"));
  PlayerSubscription b = listeners.add(heard.as("b"));
  PlayerSubscription framesOnly = listeners.add({.frameReady = [&heard] { heard.events.push_back("c frame"); }});
  listeners.repaintNeeded();
  listeners.frameReady();
  listeners.statusChanged();
  EXPECT_EQ(heard.events, (std::vector<std::string>{"a repaint", "b repaint", "a frame", "b frame", "c frame",
                                                    "a status", "b status"}));
}

TEST(PlayerListeners, HearingEndsWithTheSubscriptionAndAMovedOneGoesOn) {
  PlayerListeners listeners;
  Heard heard;
  std::optional<PlayerSubscription> a(listeners.add(heard.as("a")));
  PlayerSubscription b = listeners.add(heard.as("b"));
  PlayerSubscription moved = std::move(b);
  b = PlayerSubscription();  // the moved-from one ends nothing
  a.reset();
  listeners.frameReady();
  EXPECT_EQ(heard.events, std::vector<std::string>{"b frame"});
  moved.reset();
  listeners.frameReady();
  EXPECT_EQ(heard.events, std::vector<std::string>{"b frame"});
}

// A window may outlive the player it listened to (or the other way round).
TEST(PlayerListeners, ASubscriptionMayOutliveTheListeners) {
  Heard heard;
  PlayerSubscription left;
  {
    PlayerListeners listeners;
    left = listeners.add(heard.as("a"));
  }
  left.reset();  // nothing to end, nothing touched
  EXPECT_TRUE(heard.events.empty());
}

// A listener told of an event may end its own hearing or another's (a window
// that closes), or begin one (a window that opens), while it is told.
TEST(PlayerListeners, ListenersMayBeginAndEndWhileTold) {
  PlayerListeners listeners;
  Heard heard;
  PlayerSubscription first, second, late;
  first = listeners.add({.frameReady = [&] {
    heard.events.push_back("first");
    first.reset();   // its own, while its callback runs
    second.reset();  // one not yet told this time
    late = listeners.add(heard.as("late"));
  }});
  second = listeners.add(heard.as("second"));
  listeners.frameReady();
  EXPECT_EQ(heard.events, std::vector<std::string>{"first"}) << "one that began while told hears the next event";
  listeners.frameReady();
  EXPECT_EQ(heard.events, (std::vector<std::string>{"first", "late frame"}));
}

}  // namespace
}  // namespace tv
