// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include <gtest/gtest.h>

#include <array>

#include "skin/build_form.h"
#include "tests/support/fakes.h"

namespace tv {
namespace {

using test::Rig;

// Checks the main form in two states: as buildForm leaves it, and as a Rig presents it, with load
// and the first resize already done. The resize tests start from the second state, change a size
// or a visibility, and read the elements back. Each test makes its own Form or Rig, so no test
// sees another's changes.
TEST(StartUp, BuiltStateShowsEveryPictureAndTheBoxes) {
  Form f = buildForm(std::array{GivenText{"txtURL", "http://x.test/list"}});
  for (const Element& e : f.elements()) {
    if (e.kind == Kind::Picture) {
      EXPECT_TRUE(e.Visible) << e.Name;
    }
  }
  EXPECT_TRUE(f["Texturl"].Visible);
  EXPECT_TRUE(f["Image14"].Visible);
  EXPECT_FALSE(f["txtURL"].Visible);
  EXPECT_EQ(f["txtURL"].Text, "http://x.test/list");
  EXPECT_EQ(f["Texturl"].Text, "");
  EXPECT_EQ(f["Label1"].Caption, "Telvane");
  EXPECT_TRUE(f["lstLines"].List.empty());
}

struct Placed {
  const char* element;
  float left, top, width, height;
};

TEST(StartUp, LoadAndFirstResizePlaceEverythingAtTheDefaultSize) {
  Rig rig;
  EXPECT_EQ(rig.f.Width(), 9765);
  EXPECT_EQ(rig.f.Height(), 6225);
  // Some of these values are offsets from the 9765 by 6225 form: Image2 is 50 narrower, 9715, and
  // Scriptlet1 sits 1010 above the bottom edge, at 5215.
  const Placed expected[] = {
      {"Image1", 0, 0, 9765, 6225},        {"Image2", 0, 0, 9715, 675},
      {"Image3", 8515, 420, 240, 270},     {"Image24", 8515, 420, 240, 270},
      {"Image16", 4920, 5625, 2685, 345},  {"Image17", 7665, 420, 240, 270},
      {"Image25", 7665, 420, 240, 270},    {"WindowsMediaPlayer1", 100, 720, 8086, 5415},
      {"lstLines", 8260, 720, 1420, 5415}, {"Scriptlet1", 5265, 5215, 2055, 195},
      {"Label1", 5280, 5710, 2055, 225},   {"Image18", 7680, 5690, 300, 300},
      {"Image19", 7680, 5690, 300, 300},
  };
  for (const Placed& p : expected) {
    const Element& e = rig[p.element];
    EXPECT_EQ(e.Left, p.left) << p.element;
    EXPECT_EQ(e.Top, p.top) << p.element;
    EXPECT_EQ(e.Width, p.width) << p.element;
    EXPECT_EQ(e.Height, p.height) << p.element;
  }
  EXPECT_TRUE(rig["Image1"].Stretch);
  EXPECT_FALSE(rig["Image14"].Visible);
  EXPECT_FALSE(rig["Texturl"].Visible);
  EXPECT_TRUE(rig["lstLines"].Visible);
  EXPECT_TRUE(rig["Scriptlet1"].Visible);
  // The list address from the channel host the program was given.
  EXPECT_EQ(rig["txtURL"].Text, "http://channels.test:8470/tesmo/list.txt");
}

TEST(ResizeLayout, FollowsFractionalSizesExactly) {
  Rig rig;
  // These sizes and the results have exact float values, so EXPECT_EQ needs no tolerance, and
  // rounding to whole units would fail the test.
  rig.f.setWidth(10000.5f);
  rig.f.setHeight(7000.25f);
  EXPECT_EQ(rig["Image1"].Width, 10000.5f);
  EXPECT_EQ(rig["Image1"].Height, 7000.25f);
  EXPECT_EQ(rig["Image2"].Width, 10000.5f - 50.0f);
  EXPECT_EQ(rig["Scriptlet1"].Top, 7000.25f - 1010.0f);
  EXPECT_EQ(rig["Image16"].Top, 7000.25f - 600.0f);
  // The plate's companions wait for the player-area relayout.
  EXPECT_EQ(rig["Label1"].Top, 5710);
  EXPECT_EQ(rig["Image18"].Top, 5690);
  EXPECT_EQ(rig["WindowsMediaPlayer1"].Width, 8086);
}

TEST(ResizeLayout, ShowsThePanelAndBannerAndClosesTheAddressBox) {
  Rig rig;
  rig["lstLines"].Visible = false;
  rig["Texturl"].Visible = true;
  rig["Picture1"].Visible = false;
  // The height must differ from the default 6225, or no resize would run. Picture1 was hidden
  // first to show that the layout leaves it as it was.
  rig.f.setHeight(6000);
  EXPECT_TRUE(rig["lstLines"].Visible);
  EXPECT_FALSE(rig["Texturl"].Visible);
  EXPECT_FALSE(rig["Picture1"].Visible);
  EXPECT_TRUE(rig["Picture2"].Visible);
}

TEST(ResizeLayout, AssigningTheCurrentSizeRunsNothing) {
  Rig rig;
  // A resize would hide Texturl, so its staying visible is the sign that none ran.
  rig["Texturl"].Visible = true;
  rig.f.setWidth(9765);
  EXPECT_TRUE(rig["Texturl"].Visible);
}

TEST(ResizeLayout, NegativeSizesAreKeptAndLaidOut) {
  Rig rig;
  // Nothing clamps at zero: -30 less 50 is -80, and -30 less 4500 is -4530.
  rig.f.setWidth(-30.0f);
  EXPECT_EQ(rig["Image2"].Width, -80.0f);
  EXPECT_EQ(rig["Scriptlet1"].Left, -4530.0f);
}

}  // namespace
}  // namespace tv
