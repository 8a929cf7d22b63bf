// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "app/sizing.h"

#include <gtest/gtest.h>

#include "tests/support/fakes.h"

namespace tv {
namespace {

using test::Rig;

// Centres of the pad's active elements and other targets, in window twips.
constexpr float kCentre[2] = {4297.5f, 292.5f};
constexpr float kUp[2] = {4295, 100};
constexpr float kDown[2] = {4295, 480};
constexpr float kLeft[2] = {4100, 320};
constexpr float kRight[2] = {4480, 285};

struct Expect {
  float formW, formH, playerW, playerH, panelLeft, panelHeight, plateLeft, plateTop, labelLeft, labelTop, toggleLeft,
      toggleTop;
};

void expectLayout(Rig& rig, const Expect& e) {
  EXPECT_EQ(rig.f.Width(), e.formW);
  EXPECT_EQ(rig.f.Height(), e.formH);
  EXPECT_EQ(rig["WindowsMediaPlayer1"].Width, e.playerW);
  EXPECT_EQ(rig["WindowsMediaPlayer1"].Height, e.playerH);
  EXPECT_EQ(rig["lstLines"].Left, e.panelLeft);
  EXPECT_EQ(rig["lstLines"].Height, e.panelHeight);
  EXPECT_EQ(rig["Image16"].Left, e.plateLeft);
  EXPECT_EQ(rig["Image16"].Top, e.plateTop);
  EXPECT_EQ(rig["Label1"].Left, e.labelLeft);
  EXPECT_EQ(rig["Label1"].Top, e.labelTop);
  for (const char* t : {"Image18", "Image19"}) {
    EXPECT_EQ(rig[t].Left, e.toggleLeft) << t;
    EXPECT_EQ(rig[t].Top, e.toggleTop) << t;
  }
}

TEST(Sizing, RestoreAndOneCentreClickGiveTheWorkedValues) {
  Rig rig;
  rig.r.doubleClick(1, 0, 2000, 300);
  rig.r.release(1, 0, 2000, 300);
  expectLayout(rig, {9765, 6225, 8115, 5410, 8275, 5410, 5075, 5625, 5425, 5715, 7815, 5715});
  rig.click(kCentre[0], kCentre[1]);
  expectLayout(rig, {10065, 6525, 8415, 5710, 8575, 5710, 5375, 5925, 5725, 6015, 8115, 6015});
  EXPECT_TRUE(rig["Image5"].Visible);
  EXPECT_FALSE(rig["Image4"].Visible);
}

TEST(Sizing, EachButtonStepsTwiceWithAnyMouseButtonAndLooksAsBefore) {
  const struct {
    const float* at;
    const char* active;
    const char* pressed;
    float dw, dh;
  } rows[] = {{kCentre, "Image5", "Image4", 300, 300},
              {kUp, "Image11", "Image10", 0, -300},
              {kDown, "Image7", "Image6", 0, 300},
              {kLeft, "Image13", "Image12", -300, 0},
              {kRight, "Image9", "Image8", 300, 0}};
  for (int button : {1, 2}) {
    for (const auto& row : rows) {
      Rig rig;
      rig.r.press(button, 0, row.at[0], row.at[1]);
      EXPECT_FALSE(rig[row.active].Visible) << row.active;
      EXPECT_TRUE(rig[row.pressed].Visible) << row.active;
      rig.r.release(button, 0, row.at[0], row.at[1]);
      EXPECT_EQ(rig.f.Width(), 9765 + row.dw) << row.active;
      EXPECT_EQ(rig.f.Height(), 6225 + row.dh) << row.active;
      EXPECT_TRUE(rig[row.active].Visible) << row.active;
      EXPECT_FALSE(rig[row.pressed].Visible) << row.active;
    }
  }
}

TEST(Sizing, ButtonsRunOnlyTheirOwnRules) {
  {  // down: player width, but never the panel's left edge
    Rig rig;
    rig.r.press(1, 0, kDown[0], kDown[1]);
    EXPECT_EQ(rig["WindowsMediaPlayer1"].Width, 8115);
    EXPECT_EQ(rig["lstLines"].Left, 8260);
  }
  {  // the first left press sets the player height; a right press leaves it
    Rig left, right;
    left.r.press(1, 0, kLeft[0], kLeft[1]);
    right.r.press(1, 0, kRight[0], kRight[1]);
    EXPECT_EQ(left["WindowsMediaPlayer1"].Height, 5410);
    EXPECT_EQ(right["WindowsMediaPlayer1"].Height, 5415);
    EXPECT_EQ(right["lstLines"].Height, 5415);
  }
  {  // between the left press and release the panel moved with the player, the plate did not
    Rig rig;
    rig.r.press(1, 0, kLeft[0], kLeft[1]);
    EXPECT_EQ(rig["WindowsMediaPlayer1"].Width, 9615 - 1650);
    EXPECT_EQ(rig["lstLines"].Left, 7965 + 160);
    EXPECT_EQ(rig["Image16"].Left, 4920);
    EXPECT_EQ(rig["Label1"].Left, 4920 + 350);
    EXPECT_EQ(rig["Image18"].Left, 4920 + 2740);
    rig.r.release(1, 0, kLeft[0], kLeft[1]);
    EXPECT_EQ(rig["Image16"].Left, 9465 - 1650 - 3040);
    EXPECT_EQ(rig["Label1"].Left, 9465 - 1650 - 3040 + 350);
  }
}

TEST(Sizing, TheReleaseGoesToTheActiveElementAndAPressedLookClickShowsItAgain) {
  Rig rig;
  rig.r.press(1, 0, kUp[0], kUp[1]);
  rig.r.release(1, 0, kUp[0] + 5000, kUp[1] + 3000);  // released far away: still one step
  EXPECT_EQ(rig.f.Height(), 5925);
  rig["Image11"].Visible = false;  // as if a release had been lost
  rig["Image10"].Visible = true;
  rig.click(kUp[0], kUp[1]);
  EXPECT_TRUE(rig["Image11"].Visible);
  EXPECT_FALSE(rig["Image10"].Visible);
  EXPECT_EQ(rig.f.Height(), 5925);
}

TEST(NamePlate, MovesIntoTheTitleStripUntilTheNextRelayout) {
  Rig rig;
  rig.r.doubleClick(1, 0, 5500, 5750);  // Label1
  rig.r.release(1, 0, 5500, 5750);
  EXPECT_EQ(rig["Image16"].Left, 700);
  EXPECT_EQ(rig["Image16"].Top, 90);
  EXPECT_EQ(rig["Label1"].Left, 1050);
  EXPECT_EQ(rig["Label1"].Top, 180);
  EXPECT_EQ(rig["Image18"].Left, 7680);
  rig.r.press(1, 0, kLeft[0], kLeft[1]);  // back to Height - 600, left stays at 700
  EXPECT_EQ(rig["Image16"].Top, 5625);
  EXPECT_EQ(rig["Image16"].Left, 700);
  EXPECT_EQ(rig["Label1"].Left, 1050);
  EXPECT_EQ(rig["Image18"].Top, 5715);
  rig.r.release(1, 0, kLeft[0], kLeft[1]);
  EXPECT_EQ(rig["Image16"].Left, 9465 - 1650 - 3040);
}

TEST(PanelToggle, HidesAndShowsThePanelAndOnlyChangesThePlayerWidth) {
  Rig rig;
  rig.r.move(0, 0, 7700, 5750);  // shows Image18, the hide element
  rig.click(7700, 5750);
  EXPECT_FALSE(rig["lstLines"].Visible);
  EXPECT_EQ(rig["WindowsMediaPlayer1"].Width, 9585);
  rig.r.move(0, 0, 7700, 5750);  // back to Image19
  rig.click(7700, 5750);
  EXPECT_TRUE(rig["lstLines"].Visible);
  EXPECT_EQ(rig["WindowsMediaPlayer1"].Width, 8115);
  EXPECT_EQ(rig["lstLines"].Left, 8260);
  EXPECT_EQ(rig["Image16"].Left, 4920);
  EXPECT_EQ(rig["WindowsMediaPlayer1"].Height, 5415);
}

// Presses and releases a pad button until the player's width or height turns
// negative; returns that step's number (press and release count one each).
int firstNegativeStep(Rig& rig, const float* at, float Element::*size) {
  for (int step = 1; step <= 100; ++step) {
    if (step % 2)
      rig.r.press(1, 0, at[0], at[1]);
    else
      rig.r.release(1, 0, at[0], at[1]);
    if (rig["WindowsMediaPlayer1"].*size < 0) return step;
  }
  return 0;
}

TEST(Sizing, ShrinkingHasNoBoundAndNeverStops) {
  Rig up;
  EXPECT_EQ(firstNegativeStep(up, kUp, &Element::Height), 37);
  Rig left;
  EXPECT_EQ(firstNegativeStep(left, kLeft, &Element::Width), 55);
  left.r.release(1, 0, kLeft[0], kLeft[1]);
  left.r.doubleClick(1, 0, 10, 10);  // the strip is still there to restore from
  EXPECT_EQ(left.f.Width(), 9765);
  EXPECT_EQ(left.f.Height(), 6225);
}

}  // namespace
}  // namespace tv
