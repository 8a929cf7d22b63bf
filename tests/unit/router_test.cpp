// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "model/router.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skin/build_form.h"

namespace tv {
namespace {

const char* name(Event e) {
  switch (e) {
    case Event::MouseDown:
      return "down";
    case Event::MouseMove:
      return "move";
    case Event::MouseUp:
      return "up";
    case Event::Click:
      return "click";
    case Event::DblClick:
      return "dblclick";
  }
  return "?";
}

struct Recorder {
  Form form = buildForm();
  std::vector<std::string> got;
  std::vector<MouseArgs> args;
  // Lets a case act like a handler that hides the element it was pressed on.
  std::string hideOnPress;
  Router router{form, [this](Element& e, Event ev, const MouseArgs& a) {
                  got.push_back(std::string(e.Name) + " " + name(ev));
                  args.push_back(a);
                  if (ev == Event::MouseDown && e.Name == hideOnPress) e.Visible = false;
                }};
};

struct HitCase {
  float x, y;
  const char* hide;    // an element hidden first, or ""
  const char* expect;  // "" for the bare window
};

class HitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTest, TopMostVisibleRectangleTakesThePointer) {
  const HitCase& c = GetParam();
  Form form = buildForm();
  if (*c.hide) form[c.hide].Visible = false;
  Element* e = hitTest(form, c.x, c.y);
  EXPECT_EQ(e ? std::string(e->Name) : std::string(), c.expect);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HitTest,
    ::testing::Values(HitCase{4100, 250, "", "Image23"},  // the on-top toggle lies above the left arrow
                      HitCase{4100, 250, "Image23", "Image22"}, HitCase{4100, 300, "Image23", "Image13"},
                      HitCase{5000, 5700, "", "Image16"},       // the name plate, not the background below it
                      HitCase{8400, 420, "", "Image24"},        // left and top edges belong to the element
                      HitCase{8639.9f, 689.9f, "", "Image24"},  // its corner pixel is transparent, still its own
                      HitCase{8640, 500, "", "Image2"},         // the right edge does not
                      HitCase{8450, 500, "Image24", "Image3"},  // a hidden upper element uncovers the lower one
                      HitCase{4210, 200, "", "Image5"}, HitCase{4380, 380, "", "Image5"},
                      HitCase{4300, 220, "", "Image11"},  // arrows lie above the centre knob's edges
                      HitCase{300, 1000, "", "Picture1"}, HitCase{300, 1000, "Picture1", "Picture2"},
                      HitCase{9760, 6220, "", ""},  // past the background: the window itself
                      HitCase{0, 0, "", "Image2"}));

TEST(Router, ClickNeedsPressAndReleaseOnOneElement) {
  Recorder r;
  r.router.press(1, 0, 300, 1000);
  r.router.release(1, 0, 300, 1000);
  r.router.press(1, 0, 300, 1000);
  r.router.release(1, 0, 5000, 5700);  // released over the name plate
  EXPECT_EQ(r.got, (std::vector<std::string>{"Picture1 down", "Picture1 up", "Picture1 click", "Picture1 down",
                                             "Picture1 up"}));
}

TEST(Router, ReleaseReachesThePressedElementAfterItHidItself) {
  Recorder r;
  r.hideOnPress = "Image5";
  r.router.press(2, 1, 4297.5f, 292.5f);
  r.router.move(2, 1, 100, 100);
  r.router.release(2, 1, 4297.5f, 292.5f);
  EXPECT_EQ(r.got, (std::vector<std::string>{"Image5 down", "Image5 move", "Image5 up"}));
  EXPECT_EQ(r.router.captured(), nullptr);
  r.router.move(0, 0, 4297.5f, 292.5f);  // the capture is over: the pressed look now takes the pointer
  EXPECT_EQ(r.got.back(), "Image4 move");
}

TEST(Router, EventsCarryButtonShiftAndElementRelativeTwips) {
  Recorder r;
  r.router.press(4, 3, 4100.5f, 250.25f);
  ASSERT_EQ(r.got.at(0), "Image23 down");
  EXPECT_EQ(r.args[0].Button, 4);
  EXPECT_EQ(r.args[0].Shift, 3);
  EXPECT_FLOAT_EQ(r.args[0].X, 760.5f);
  EXPECT_FLOAT_EQ(r.args[0].Y, 205.25f);
}

TEST(Router, ASecondButtonDuringAPressStaysWithThePressedElement) {
  Recorder r;
  r.router.press(1, 0, 10, 10);     // title strip
  r.router.press(2, 0, 300, 1000);  // over Picture1, but the strip holds the capture
  r.router.release(1, 0, 300, 1000);
  r.router.release(2, 0, 10, 10);
  EXPECT_EQ(r.got, (std::vector<std::string>{"Image2 down", "Image2 down", "Image2 up", "Image2 up", "Image2 click"}));
}

TEST(Router, DoubleClickDeliversItsPressesAndReleasesAndOneClick) {
  Recorder r;
  r.router.press(1, 0, 10, 10);
  r.router.release(1, 0, 10, 10);
  r.router.doubleClick(1, 0, 10, 10);
  r.router.release(1, 0, 10, 10);
  EXPECT_EQ(r.got, (std::vector<std::string>{"Image2 down", "Image2 up", "Image2 click", "Image2 down",
                                             "Image2 dblclick", "Image2 up"}));
}

TEST(Router, MovesWithoutAButtonGoToWhateverIsUnderThePointer) {
  Recorder r;
  r.router.move(0, 0, 8450, 500);
  r.router.move(0, 0, 9760, 6220);    // nothing there: nothing delivered
  r.router.release(1, 0, 8450, 500);  // a release whose press never came is dropped
  EXPECT_EQ(r.got, (std::vector<std::string>{"Image24 move"}));
}

}  // namespace
}  // namespace tv
