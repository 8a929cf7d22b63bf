// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "app/sizing.h"

#include <array>
#include <string_view>

namespace tv {

namespace {

// The kind of change to the window's size. The first five are steps relative to the present size,
// while Restore sets a fixed one.
enum class Size : std::uint8_t { WidthUp, WidthDown, HeightUp, HeightDown, Both, Restore };

// One visibility setting that a row applies once its sizing is done.
struct Look {
  std::string_view element;
  bool visible;
};

// One row per handler: the size change, its own list of rules in its own order,
// then the pair's looks in order. The lists differ between buttons and between
// the left button's press and release on purpose; the differences are visible.
struct SizingRow {
  // Element and event together are the row's key; runRow uses the first row that matches both.
  std::string_view element;
  Event event;
  Size size;
  // Order matters: a rule that reads the player's size or the plate's position uses whatever the
  // rules before it have left there.
  std::array<Rule, 6> rules;
  // The count, not a marker value, ends the list. Too low a count silently drops rules, and too
  // high a one runs the zero-valued Rule that fills the unused places, so it must be kept equal to
  // the rules listed.
  std::size_t ruleCount;
  std::array<Look, 2> looks;
  // May be 0, as for the double-click on Image2, which has no pair of pictures to swap.
  std::size_t lookCount;
};

using R = Rule;
// clang-format off
constexpr std::array<SizingRow, 11> kSizing{{
    {"Image5", Event::MouseDown, Size::Both,
     {R::PlayerHeight, R::PlayerWidth, R::PlateLeft, R::PanelLeft, R::PanelHeight, R::PlateCompanions}, 6,
     {{{"Image5", false}, {"Image4", true}}}, 2},
    {"Image5", Event::MouseUp, Size::Both,
     {R::PlayerHeight, R::PlayerWidth, R::PlateLeft, R::PanelLeft, R::PanelHeight, R::PlateCompanions}, 6,
     {{{"Image4", false}, {"Image5", true}}}, 2},
    {"Image7", Event::MouseDown, Size::HeightUp,
     {R::PlayerHeight, R::PlayerWidth, R::PanelHeight, R::PlateLeft, R::PlateCompanions}, 5,
     {{{"Image7", false}, {"Image6", true}}}, 2},
    {"Image7", Event::MouseUp, Size::HeightUp,
     {R::PlayerHeight, R::PlayerWidth, R::PanelHeight, R::PlateLeft, R::PlateCompanions}, 5,
     {{{"Image7", true}, {"Image6", false}}}, 2},
    {"Image9", Event::MouseDown, Size::WidthUp, {R::PlayerWidth, R::PlateLeft, R::PanelLeft, R::PlateCompanions}, 4,
     {{{"Image9", false}, {"Image8", true}}}, 2},
    {"Image9", Event::MouseUp, Size::WidthUp, {R::PlayerWidth, R::PlateLeft, R::PanelLeft, R::PlateCompanions}, 4,
     {{{"Image9", true}, {"Image8", false}}}, 2},
    {"Image11", Event::MouseDown, Size::HeightDown,
     {R::PlayerHeight, R::PlayerWidth, R::PanelHeight, R::PlateLeft, R::PlateCompanions}, 5,
     {{{"Image11", false}, {"Image10", true}}}, 2},
    {"Image11", Event::MouseUp, Size::HeightDown,
     {R::PlayerHeight, R::PlayerWidth, R::PanelHeight, R::PlateLeft, R::PlateCompanions}, 5,
     {{{"Image10", false}, {"Image11", true}}}, 2},
    {"Image13", Event::MouseDown, Size::WidthDown,
     {R::PlayerHeight, R::PlayerWidth, R::PanelLeft, R::PlateCompanions}, 4,
     {{{"Image13", false}, {"Image12", true}}}, 2},
    {"Image13", Event::MouseUp, Size::WidthDown, {R::PlayerWidth, R::PlateLeft, R::PanelLeft, R::PlateCompanions}, 4,
     {{{"Image12", false}, {"Image13", true}}}, 2},
    {"Image2", Event::DblClick, Size::Restore,
     {R::PlayerHeight, R::PlayerWidth, R::PanelLeft, R::PanelHeight, R::PlateLeft, R::PlateCompanions}, 6, {}, 0},
}};
// clang-format on

constexpr float kStep = 150.0f;

// Each assignment that changes the size runs the resize layout before the next.
void changeSize(Form& f, Size s) {
  switch (s) {
    case Size::WidthUp:
      f.setWidth(f.Width() + kStep);
      break;
    case Size::WidthDown:
      f.setWidth(f.Width() - kStep);
      break;
    case Size::HeightUp:
      f.setHeight(f.Height() + kStep);
      break;
    case Size::HeightDown:
      f.setHeight(f.Height() - kStep);
      break;
    case Size::Both:
      // Two assignments, so the resize layout first runs with the new width and the old height;
      // its second run sees both final values.
      f.setWidth(f.Width() + kStep);
      f.setHeight(f.Height() + kStep);
      break;
    case Size::Restore:
      f.setWidth(9765.0f);
      f.setHeight(6225.0f);
      break;
  }
}

void runRow(Context& c, std::string_view element, Event event) {
  for (const SizingRow& row : kSizing) {
    if (row.element != element || row.event != event) continue;
    // The size comes first because the rules read the window's new inner size. The resize layout
    // that runs inside it also shows the channel panel, hides the address box and sets the plate's
    // Top, which PlateCompanions then uses.
    changeSize(c.Form1, row.size);
    for (std::size_t i = 0; i < row.ruleCount; ++i) applyRule(c.Form1, row.rules[i]);
    for (std::size_t i = 0; i < row.lookCount; ++i) c.Form1[row.looks[i].element].Visible = row.looks[i].visible;
    // An element and event without a row fall out of the loop and change nothing.
    return;
  }
}

// Swaps a button's pair of looks without touching the size; the sizing belongs to the press and
// the release.
void showActive(Context& c, std::string_view pressedLook, std::string_view active) {
  c.Form1[pressedLook].Visible = false;
  c.Form1[active].Visible = true;
}

}  // namespace

// The player's size is read back from its container at each rule, never reused.
void applyRule(Form& f, Rule rule) {
  Element& player = f["WindowsMediaPlayer1"];
  Element& panel = f["lstLines"];
  Element& plate = f["Image16"];
  switch (rule) {
    case Rule::PlayerHeight:
      // The height left after a fixed 815 for what lies above and below the player: an inner
      // height of 6000 gives 5185.
      player.Height = f.ScaleHeight() - 815.0f;
      break;
    case Rule::PlayerWidth:
      // Leaves room for the panel on the right. An inner width of 9000 gives 7350; with the
      // player's Left at 100, its right edge is at 7450.
      player.Width = f.ScaleWidth() - 1650.0f;
      break;
    case Rule::PanelHeight:
      panel.Height = player.Height;
      break;
    case Rule::PlateLeft:
      // Follows the player's width, so PlayerWidth has to run before it: 7350 puts the plate at
      // 4310.
      plate.Left = player.Width - 3040.0f;
      break;
    case Rule::PanelLeft:
      // Needs the player's new width too: 7350 puts the panel at 7510, 60 beyond the player's
      // right edge.
      panel.Left = player.Width + 160.0f;
      break;
    case Rule::PlateCompanions:
      // These hang on the plate, so they come after PlateLeft where a row has both. A plate at
      // 4310 puts the label at 4660 and the two toggle pictures at 7050.
      f["Label1"].Left = plate.Left + 350.0f;
      f["Label1"].Top = plate.Top + 90.0f;
      f["Image18"].Top = plate.Top + 90.0f;
      f["Image18"].Left = plate.Left + 2740.0f;
      // Image19 gets the same place as Image18, since the two are swapped for each other there.
      f["Image19"].Top = plate.Top + 90.0f;
      f["Image19"].Left = plate.Left + 2740.0f;
      break;
  }
}

// Press and release each have a row that changes the size, so one full click on Image5 adds 150
// twice, 300 in each direction. The other size buttons step twice in the same way, in their one
// direction.
void Image5_MouseDown(Context& c, const MouseArgs&) { runRow(c, "Image5", Event::MouseDown); }
void Image5_MouseUp(Context& c, const MouseArgs&) { runRow(c, "Image5", Event::MouseUp); }
void Image7_MouseDown(Context& c, const MouseArgs&) { runRow(c, "Image7", Event::MouseDown); }
void Image7_MouseUp(Context& c, const MouseArgs&) { runRow(c, "Image7", Event::MouseUp); }
void Image9_MouseDown(Context& c, const MouseArgs&) { runRow(c, "Image9", Event::MouseDown); }
void Image9_MouseUp(Context& c, const MouseArgs&) { runRow(c, "Image9", Event::MouseUp); }
void Image11_MouseDown(Context& c, const MouseArgs&) { runRow(c, "Image11", Event::MouseDown); }
void Image11_MouseUp(Context& c, const MouseArgs&) { runRow(c, "Image11", Event::MouseUp); }
void Image13_MouseDown(Context& c, const MouseArgs&) { runRow(c, "Image13", Event::MouseDown); }
void Image13_MouseUp(Context& c, const MouseArgs&) { runRow(c, "Image13", Event::MouseUp); }

// The click handlers only put the pair back to its resting look, which the release row has
// normally done already; running both is harmless.
void Image4_Click(Context& c, const MouseArgs&) { showActive(c, "Image4", "Image5"); }
void Image6_Click(Context& c, const MouseArgs&) { showActive(c, "Image6", "Image7"); }
void Image8_Click(Context& c, const MouseArgs&) { showActive(c, "Image8", "Image9"); }
void Image10_Click(Context& c, const MouseArgs&) { showActive(c, "Image10", "Image11"); }
void Image12_Click(Context& c, const MouseArgs&) { showActive(c, "Image12", "Image13"); }

void Image2_DblClick(Context& c, const MouseArgs&) { runRow(c, "Image2", Event::DblClick); }

void Image18_Click(Context& c, const MouseArgs&) {
  c.Form1["lstLines"].Visible = false;
  // Takes over the panel's room: an inner width of 9000 gives 8820 instead of 7350. The next
  // sizing row narrows the player again, as each row includes PlayerWidth.
  c.Form1["WindowsMediaPlayer1"].Width = c.Form1.ScaleWidth() - 180.0f;
}

void Image19_Click(Context& c, const MouseArgs&) {
  c.Form1["lstLines"].Visible = true;
  // The same 1650 as in the PlayerWidth rule; the two must agree, or the player's width would jump
  // at the next sizing step. The panel's Left is not set here and stays as the last rule left it.
  c.Form1["WindowsMediaPlayer1"].Width = c.Form1.ScaleWidth() - 1650.0f;
}

void Label1_DblClick(Context& c, const MouseArgs&) {
  Form& f = c.Form1;
  // A fixed spot near the top left, which puts the label at 1050, 180. It lasts until the next
  // resize layout, which sets the plate's Top from the window's height again.
  f["Image16"].Top = 90.0f;
  f["Image16"].Left = 700.0f;
  // Uses the same offsets from the plate as PlateCompanions, and so must come after the plate has
  // been moved.
  f["Label1"].Left = f["Image16"].Left + 350.0f;
  f["Label1"].Top = f["Image16"].Top + 90.0f;
}

}  // namespace tv
