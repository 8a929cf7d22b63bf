// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The skin: the window and its 36 elements as constant data, in stacking order.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "model/element.h"
#include "skin/pictures.h"

namespace tv {

// Colours are 0xRRGGBB; kDefaultColour leaves the toolkit's colour for the kind,
// kSystemWindow / kSystemWindowText the desktop's window colours.
inline constexpr std::uint32_t kDefaultColour = 0xFF000000u;
// All three values have 0xFF in the top byte, which a 0xRRGGBB colour leaves zero, so they cannot
// equal a real colour: the channel panel's black, 0x000000, stays distinct from kDefaultColour.
// Painting code must test for them first, since 0xFF000001 taken as an ARGB value is an opaque
// near-black.
inline constexpr std::uint32_t kSystemWindow = 0xFF000001u;
inline constexpr std::uint32_t kSystemWindowText = 0xFF000002u;

// The four text boxes have Single and Picture2 has FlatSingle; a row that names no border gets
// None, as the channel panel does.
enum class Border : std::uint8_t { None, Single, FlatSingle };

// A row without a font keeps these defaults, so zero points goes with the empty family and is not
// a size to draw at.
struct Font {
  std::string_view family;  // empty: the toolkit's default user-interface font
  float points = 0;
  bool bold = false;
  int charset = 0;  // 222: Thai
};

// The rows use designated initialisers, which C++20 accepts only in declaration order, so moving a
// field here stops rows that name it from compiling. The fields without a default must be given in
// each row: an omitted one becomes zero or empty and is no error. The focus numbers run from 1 to
// 16 without a gap or a repeat; where two pictures share a control, the upper one holds the
// number.
struct SkinRow {
  // The key for skinRow(), compared exactly, so case counts: Texturl is the address box and txtURL
  // the list address. The view does not own its characters; the rows point at string literals,
  // which last as long as the program.
  std::string_view name;
  Kind kind;
  // A twip is 1/1440 inch, so 15 make a pixel at 96 dpi: Image5 is 195 / 15 = 13 pixels wide, as
  // Picture::Knob is. A PictureBox does not follow its picture's size: Picture1 is 375 / 15 = 25
  // pixels wide and its picture 27. Places need not fall on whole pixels; the channel panel's
  // left, 8260, does not.
  float left, top, width, height;
  // Both looks of a control are true here and the row order decides which lies on top: Image25
  // comes before Image17 at the same place, so the normal look is over the highlighted one. Only
  // txtFile, txtFile1 and txtURL start hidden.
  bool shown;
  // The key for skinRowWithRole(), which compares the whole string: "logo" does not find "logo,
  // highlighted". The compile-time checks below cover names and kinds but not roles, and a
  // repeated role would give the topmost row.
  std::string_view role;
  // None, whose entry in kPictures is 0 by 0, stands in the rows for text boxes, the list box, the
  // label and the hosted components.
  Picture picture = Picture::None;
  // Belongs to the one element, not to the control: "Minimize" is on the highlighted Image17,
  // while Image25 above it has none.
  std::string_view toolTip = {};
  std::string_view caption = {};
  // No row sets this; texts known only at start-up, such as the list address, come in through
  // buildForm().
  std::string_view text = {};
  std::uint32_t background = kDefaultColour;
  std::uint32_t foreground = kDefaultColour;
  Border border = Border::None;
  Font font = {};
  // Separate from shown: the downloader is shown but not on screen, while the hidden text boxes
  // keep the default, true.
  bool onScreen = true;
  // Place in the keyboard focus order, 0 for elements that never take the focus.
  int focusOrder = 0;
};

// The window is not an element, so it has no place in the stacking order and does not count
// towards kElementCount. Its width and height are in twips too.
struct WindowRow {
  std::string_view caption;
  float width, height;
  std::uint32_t background;
  Picture picture;
  Picture icon;
};

// Change this together with the rows. One row too many does not compile; missing rows would be
// filled with empty ones, and two of those already fail namesUnique().
inline constexpr std::size_t kElementCount = 36;

namespace skin_fonts {
// At 96 dpi a point is 96 / 72 pixels, so 6.75 points are 9 pixels and the 8.25 of the plate font
// are 11.
inline constexpr Font kPanelFont{.family = "Tahoma", .points = 6.75f, .bold = false, .charset = 222};
inline constexpr Font kPlateFont{.family = "MS Sans Serif", .points = 8.25f, .bold = true, .charset = 222};
}  // namespace skin_fonts

// The width is 9765 / 15 = 651 pixels, one more than the 650 of the background picture; the
// height, 6225 / 15 = 415, is the same as the picture's.
inline constexpr WindowRow kWindow{.caption = "Telvane",
                                   .width = 9765,
                                   .height = 6225,
                                   .background = 0xFFFFFF,
                                   .picture = Picture::Background,
                                   .icon = Picture::Icon};

// Rows in stacking order, top-most first. Places and sizes in twips; each
// picture element is its picture's size in pixels times 15.
// clang-format off
inline constexpr std::array<SkinRow, kElementCount> kSkin{{
    {.name = "Picture1", .kind = Kind::PictureBox, .left = 240, .top = 960, .width = 375, .height = 255,
     .shown = true, .role = "address toggle", .picture = Picture::AddressToggle, .background = 0xE0E0E0,
     .foreground = 0x000000, .focusOrder = 6},
    {.name = "Texturl", .kind = Kind::TextBox, .left = 960, .top = 960, .width = 5295, .height = 285, .shown = true,
     .role = "address box", .background = 0x365783, .foreground = 0xC6DCF4, .border = Border::Single, .focusOrder = 5},
    {.name = "Picture2", .kind = Kind::PictureBox, .left = 240, .top = 960, .width = 375, .height = 255,
     .shown = true, .role = "play button", .picture = Picture::PlayButton, .toolTip = "Play",
     .background = kSystemWindow, .foreground = kSystemWindowText, .border = Border::FlatSingle, .focusOrder = 4},
    {.name = "txtFile", .kind = Kind::TextBox, .left = 240, .top = 4440, .width = 615, .height = 285, .shown = false,
     .role = "channel list file, for reading", .border = Border::Single},
    {.name = "txtFile1", .kind = Kind::TextBox, .left = 240, .top = 4080, .width = 855, .height = 285, .shown = false,
     .role = "channel list file, for writing", .border = Border::Single},
    {.name = "txtURL", .kind = Kind::TextBox, .left = 240, .top = 3120, .width = 735, .height = 285, .shown = false,
     .role = "list address", .border = Border::Single},
    {.name = "lstLines", .kind = Kind::ListBox, .left = 8260, .top = 720, .width = 1420, .height = 4680,
     .shown = true, .role = "channel panel", .background = 0x000000, .foreground = 0xC6DCF4,
     .font = skin_fonts::kPanelFont, .focusOrder = 2},
    {.name = "inetDownload", .kind = Kind::Hosted, .left = 0, .top = 0, .width = 0, .height = 0, .shown = true,
     .role = "downloader", .onScreen = false},
    {.name = "Scriptlet1", .kind = Kind::Hosted, .left = 4560, .top = 5240, .width = 2055, .height = 195,
     .shown = true, .role = "banner", .focusOrder = 3},
    {.name = "Image25", .kind = Kind::Picture, .left = 7800, .top = 420, .width = 240, .height = 270, .shown = true,
     .role = "minimise button", .picture = Picture::MinimiseNormal, .focusOrder = 15},
    {.name = "Image24", .kind = Kind::Picture, .left = 8400, .top = 420, .width = 240, .height = 270, .shown = true,
     .role = "exit button", .picture = Picture::ExitNormal, .focusOrder = 16},
    {.name = "Image23", .kind = Kind::Picture, .left = 3340, .top = 45, .width = 795, .height = 255, .shown = true,
     .role = "on-top toggle", .picture = Picture::OnTopOff, .toolTip = "always on top", .focusOrder = 8},
    {.name = "Image22", .kind = Kind::Picture, .left = 3340, .top = 40, .width = 795, .height = 255, .shown = true,
     .role = "on-top toggle, on top", .picture = Picture::OnTopOn},
    {.name = "Image21", .kind = Kind::Picture, .left = 240, .top = 120, .width = 240, .height = 240, .shown = true,
     .role = "logo", .picture = Picture::LogoNormal},
    {.name = "Image20", .kind = Kind::Picture, .left = 240, .top = 120, .width = 240, .height = 240, .shown = true,
     .role = "logo, highlighted", .picture = Picture::LogoHot, .toolTip = "Telvane 1.0"},
    {.name = "Image19", .kind = Kind::Picture, .left = 7680, .top = 5690, .width = 300, .height = 300, .shown = true,
     .role = "panel toggle, show channel panel", .picture = Picture::PanelShow, .toolTip = "show channel", .focusOrder = 14},
    {.name = "Image18", .kind = Kind::Picture, .left = 7680, .top = 5690, .width = 300, .height = 300, .shown = true,
     .role = "panel toggle, hide channel panel", .picture = Picture::PanelHide},
    {.name = "Label1", .kind = Kind::Label, .left = 5280, .top = 5710, .width = 2055, .height = 225, .shown = true,
     .role = "name plate text", .caption = "Telvane", .foreground = 0x507BAF, .font = skin_fonts::kPlateFont},
    {.name = "Image17", .kind = Kind::Picture, .left = 7800, .top = 420, .width = 240, .height = 270, .shown = true,
     .role = "minimise button, highlighted", .picture = Picture::MinimiseHot, .toolTip = "Minimize"},
    {.name = "Image16", .kind = Kind::Picture, .left = 4920, .top = 5640, .width = 2685, .height = 345, .shown = true,
     .role = "name plate", .picture = Picture::NamePlate},
    {.name = "Image15", .kind = Kind::Picture, .left = 4680, .top = 120, .width = 1785, .height = 330, .shown = true,
     .role = "update button", .picture = Picture::UpdateNormal, .toolTip = "update channel", .focusOrder = 7},
    {.name = "Image14", .kind = Kind::Picture, .left = 4680, .top = 120, .width = 1785, .height = 330, .shown = true,
     .role = "update button, pressed", .picture = Picture::UpdatePressed},
    {.name = "Image13", .kind = Kind::Picture, .left = 4080, .top = 210, .width = 150, .height = 150, .shown = true,
     .role = "sizing pad, left", .picture = Picture::ArrowLeft, .focusOrder = 9},
    {.name = "Image12", .kind = Kind::Picture, .left = 4080, .top = 210, .width = 150, .height = 150, .shown = true,
     .role = "sizing pad, left, pressed", .picture = Picture::ArrowLeftPressed},
    {.name = "Image11", .kind = Kind::Picture, .left = 4220, .top = 75, .width = 150, .height = 150, .shown = true,
     .role = "sizing pad, up", .picture = Picture::ArrowUp, .focusOrder = 10},
    {.name = "Image10", .kind = Kind::Picture, .left = 4220, .top = 75, .width = 150, .height = 150, .shown = true,
     .role = "sizing pad, up, pressed", .picture = Picture::ArrowUpPressed},
    {.name = "Image9", .kind = Kind::Picture, .left = 4360, .top = 210, .width = 150, .height = 150, .shown = true,
     .role = "sizing pad, right", .picture = Picture::ArrowRight, .focusOrder = 11},
    {.name = "Image8", .kind = Kind::Picture, .left = 4360, .top = 210, .width = 150, .height = 150, .shown = true,
     .role = "sizing pad, right, pressed", .picture = Picture::ArrowRightPressed},
    {.name = "Image7", .kind = Kind::Picture, .left = 4220, .top = 360, .width = 150, .height = 150, .shown = true,
     .role = "sizing pad, down", .picture = Picture::ArrowDown, .focusOrder = 12},
    {.name = "Image6", .kind = Kind::Picture, .left = 4220, .top = 360, .width = 150, .height = 150, .shown = true,
     .role = "sizing pad, down, pressed", .picture = Picture::ArrowDownPressed},
    {.name = "Image5", .kind = Kind::Picture, .left = 4200, .top = 195, .width = 195, .height = 195, .shown = true,
     .role = "sizing pad, centre", .picture = Picture::Knob, .focusOrder = 13},
    {.name = "Image4", .kind = Kind::Picture, .left = 4200, .top = 195, .width = 195, .height = 195, .shown = true,
     .role = "sizing pad, centre, pressed", .picture = Picture::KnobPressed},
    {.name = "Image3", .kind = Kind::Picture, .left = 8400, .top = 420, .width = 240, .height = 270, .shown = true,
     .role = "exit button, highlighted", .picture = Picture::ExitHot, .toolTip = "Exit"},
    {.name = "Image2", .kind = Kind::Picture, .left = 0, .top = 0, .width = 30000, .height = 675, .shown = true,
     .role = "title strip", .picture = Picture::TitleStrip},
    {.name = "WindowsMediaPlayer1", .kind = Kind::Hosted, .left = 120, .top = 720, .width = 8086, .height = 5415,
     .shown = true, .role = "player", .focusOrder = 1},
    {.name = "Image1", .kind = Kind::Picture, .left = 0, .top = 0, .width = 9750, .height = 6225, .shown = true,
     .role = "background", .picture = Picture::Background},
}};
// clang-format on

namespace skin_checks {
// skinRow() returns the first match, so a second row of the same name could never be reached.
// Starting j after i compares each pair once and no row with itself: 36 * 35 / 2 = 630
// comparisons, made by the compiler.
constexpr bool namesUnique() {
  for (std::size_t i = 0; i < kSkin.size(); ++i)
    for (std::size_t j = i + 1; j < kSkin.size(); ++j)
      if (kSkin[i].name == kSkin[j].name) return false;
  return true;
}
constexpr std::size_t countOf(Kind k) {
  std::size_t n = 0;
  for (const SkinRow& r : kSkin) n += r.kind == k ? 1 : 0;
  return n;
}
}  // namespace skin_checks
static_assert(skin_checks::namesUnique(), "element names are the handlers' identifiers");
// The six counts add up to 25 + 2 + 4 + 1 + 1 + 3 = 36, kElementCount, so no row can be of another
// kind. Adding a row or changing its kind means changing the count here and in the message.
static_assert(skin_checks::countOf(Kind::Picture) == 25 && skin_checks::countOf(Kind::PictureBox) == 2 &&
                  skin_checks::countOf(Kind::TextBox) == 4 && skin_checks::countOf(Kind::ListBox) == 1 &&
                  skin_checks::countOf(Kind::Label) == 1 && skin_checks::countOf(Kind::Hosted) == 3,
              "the skin has 25 picture elements, 2 picture boxes, 4 text boxes, a list box, a label and 3 components");

// The row of the named element; the name must be one of the skin's.
const SkinRow& skinRow(std::string_view name);
// The row with this role ("player"): the host finds its components by what they are.
const SkinRow& skinRowWithRole(std::string_view role);

}  // namespace tv
