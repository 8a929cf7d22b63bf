// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "app/chrome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/fakes.h"

namespace tv {
namespace {

using test::Rig;

// A tie goes to the even neighbour, so 22.5 gives 22 and 23.5 gives 24, while 22.51 is past the
// tie and gives 23. Values outside the int32 range clamp to its ends and NaN becomes 0. The last
// row is the largest float below 2^31, which must convert exactly instead of clamping.
TEST(RoundHalfEven, Table) {
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  const struct {
    float in;
    std::int32_t out;
  } rows[] = {{22.5f, 22},      {23.5f, 24},       {22.49f, 22}, {22.51f, 23},
              {0.5f, 0},        {-0.5f, 0},        {-1.5f, -2},  {-2.5f, -2},
              {-2.51f, -3},     {7.0f, 7},         {3e9f, kMax}, {-3e9f, kMin},
              {INFINITY, kMax}, {-INFINITY, kMin}, {NAN, 0},     {2147483520.0f, 2147483520}};
  for (const auto& r : rows) EXPECT_EQ(roundHalfEven(r.in), r.out) << r.in;
}

TEST(Drag, MovesTheWindowByThePointersTravelWithAnyButton) {
  // A new rig for each button keeps one drag's position and state out of the next.
  for (int button : {1, 2, 4}) {
    Rig rig;
    rig.f.windowMoved(1500, 3000);
    rig.r.press(button, 0, 22.5f, 40.0f);  // the title strip
    EXPECT_TRUE(rig.app.context().drag.dragActive);
    // The press keeps the rounded x, and the move subtracts it from the unrounded pointer: 1500 +
    // 122.25 - 22 = 1600.25. An unrounded start would give 1599.75.
    EXPECT_EQ(rig.app.context().drag.dragStartX, 22);
    rig.r.move(button, 0, 122.25f, 90.0f);
    EXPECT_FLOAT_EQ(rig.f.Left(), 1600.25f);
    EXPECT_FLOAT_EQ(rig.f.Top(), 3050.0f);
    rig.r.release(button, 0, 122.25f, 90.0f);
    rig.r.move(0, 0, 500, 2000);  // over the background, no drag any more
    EXPECT_FLOAT_EQ(rig.f.Left(), 1600.25f);
    EXPECT_EQ(rig.f.Width(), 9765);
  }
}

TEST(Drag, TheBackgroundDragsTooAndTheNamePlateDoesNot) {
  Rig rig;
  rig.f.windowMoved(0, 0);
  rig.r.press(1, 0, 9700, 3000);  // background right of the panel
  rig.r.move(1, 0, 9600, 2900);
  rig.r.release(1, 0, 9600, 2900);
  EXPECT_FLOAT_EQ(rig.f.Left(), -100);
  EXPECT_FLOAT_EQ(rig.f.Top(), -100);
  rig.r.press(1, 0, 5000, 5700);  // the name plate has no handlers and covers the background
  rig.r.move(1, 0, 6000, 6000);
  EXPECT_FALSE(rig.app.context().drag.dragActive);
  // Had the press reached the background, the move from 5000 to 6000 would have carried Left from
  // -100 to 900.
  EXPECT_FLOAT_EQ(rig.f.Left(), -100);
}

TEST(CaptionButtons, ActOnlyAfterThePointerMovedOverThem) {
  Rig rig;
  rig.click(8600, 500);  // no move first: the click reaches Image24, which has no click handler
  EXPECT_EQ(rig.log.calls, std::vector<std::string>{});
  // The move swaps Image24 for Image3 at the same place, so the next click lands on Image3, which
  // ends the program.
  rig.r.move(0, 0, 8600, 500);
  EXPECT_FALSE(rig["Image24"].Visible);
  EXPECT_TRUE(rig["Image3"].Visible);
  rig.click(8600, 500);
  EXPECT_EQ(rig.log.calls, std::vector<std::string>{"end"});
}

TEST(CaptionButtons, MinimiseHighlightsStaysAndResetsOnTheTitleStripOrPanel) {
  Rig rig;
  rig.r.move(0, 0, 7700, 500);
  EXPECT_TRUE(rig["Image17"].Visible);
  EXPECT_FALSE(rig["Image25"].Visible);
  rig.click(7700, 500);
  EXPECT_EQ(rig.f.WindowState(), 1);
  rig.r.move(0, 0, 3000, 3000);  // the player: no reset
  EXPECT_TRUE(rig["Image17"].Visible);
  rig.r.move(0, 0, 9000, 2000);  // the channel panel resets
  EXPECT_FALSE(rig["Image17"].Visible);
  EXPECT_TRUE(rig["Image25"].Visible);
  // Highlights the other button first, so that the title strip has something to reset.
  rig.r.move(0, 0, 8600, 500);
  rig.r.move(0, 0, 2000, 300);  // the title strip resets too, drag or not
  EXPECT_FALSE(rig["Image3"].Visible);
  EXPECT_TRUE(rig["Image24"].Visible);
}

TEST(HoverLooks, LogoStaysHighlightedAndPanelToggleFlipsOnEveryMove) {
  Rig rig;
  rig.r.move(0, 0, 300, 200);
  EXPECT_TRUE(rig["Image20"].Visible);
  EXPECT_FALSE(rig["Image21"].Visible);
  rig.r.move(0, 0, 2000, 300);
  // Image20 is still on top because the title strip, unlike for the caption buttons, does not
  // reset the logo.
  rig.r.move(0, 0, 300, 200);  // now over Image20, which has no handlers
  EXPECT_FALSE(rig["Image21"].Visible);

  // The pointer stays at one point, yet each move swaps Image19 and Image18 again, so the look
  // depends on how many moves arrived.
  const bool expectShow[] = {false, true, false, true};
  for (bool show : expectShow) {
    rig.r.move(0, 0, 7700, 5750);
    EXPECT_EQ(rig["Image19"].Visible, show);
    EXPECT_EQ(rig["Image18"].Visible, !show);
  }
}

TEST(OnTop, TheToggleSwapsLooksThenCallsTheWindowSystem) {
  Rig rig;
  rig.click(3500, 150);
  EXPECT_FALSE(rig["Image23"].Visible);
  EXPECT_TRUE(rig["Image22"].Visible);
  // The same point hits whichever of the two pictures is visible, so the second click undoes the
  // first. The log shows it as -1 and then -2, with the other arguments unchanged.
  rig.click(3500, 150);
  EXPECT_TRUE(rig["Image23"].Visible);
  EXPECT_FALSE(rig["Image22"].Visible);
  EXPECT_EQ(rig.log.calls, (std::vector<std::string>{"SetWindowPos -1 0 0 0 0 3", "SetWindowPos -2 0 0 0 0 3"}));
}

}  // namespace
}  // namespace tv
