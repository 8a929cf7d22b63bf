// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The skin's pictures: their size in pixels at 96 dpi and whether they have
// transparent pixels (which show what lies below). The artwork program draws
// each one at exactly this size, times the device pixel ratio.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tv {

// clang-format off
enum class Picture : std::uint8_t {
  None,
  Background,     // Form1 and Image1
  Icon,           // Form1's task bar icon
  TitleStrip,     // Image2
  ExitNormal,     // Image24
  ExitHot,        // Image3
  MinimiseNormal, // Image25
  MinimiseHot,    // Image17
  LogoNormal,     // Image21
  LogoHot,        // Image20
  OnTopOff,       // Image23
  OnTopOn,        // Image22
  PanelShow,      // Image19
  PanelHide,      // Image18
  NamePlate,      // Image16
  UpdateNormal,   // Image15
  UpdatePressed,  // Image14
  ArrowUp,        // Image11
  ArrowLeft,      // Image13
  ArrowRight,     // Image9
  ArrowDown,      // Image7
  ArrowUpPressed,    // Image10
  ArrowLeftPressed,  // Image12
  ArrowRightPressed, // Image8
  ArrowDownPressed,  // Image6
  Knob,           // Image5
  KnobPressed,    // Image4
  AddressToggle,  // Picture1
  PlayButton,     // Picture2
};
// clang-format on

struct PictureInfo {
  Picture id;
  std::string_view file;  // PNG name the artwork program writes
  int width, height;      // pixels at 96 dpi
  bool transparent;
};

// In enum order, so that pictureInfo() is an index.
inline constexpr std::array<PictureInfo, 29> kPictures{{
    {.id = Picture::None, .file = "", .width = 0, .height = 0, .transparent = false},
    {.id = Picture::Background, .file = "background.png", .width = 650, .height = 415, .transparent = false},
    {.id = Picture::Icon, .file = "icon.png", .width = 16, .height = 16, .transparent = true},
    {.id = Picture::TitleStrip, .file = "title-strip.png", .width = 2000, .height = 45, .transparent = false},
    {.id = Picture::ExitNormal, .file = "exit.png", .width = 16, .height = 18, .transparent = true},
    {.id = Picture::ExitHot, .file = "exit-hot.png", .width = 16, .height = 18, .transparent = true},
    {.id = Picture::MinimiseNormal, .file = "minimise.png", .width = 16, .height = 18, .transparent = true},
    {.id = Picture::MinimiseHot, .file = "minimise-hot.png", .width = 16, .height = 18, .transparent = true},
    {.id = Picture::LogoNormal, .file = "logo.png", .width = 16, .height = 16, .transparent = true},
    {.id = Picture::LogoHot, .file = "logo-hot.png", .width = 16, .height = 16, .transparent = true},
    {.id = Picture::OnTopOff, .file = "on-top-off.png", .width = 53, .height = 17, .transparent = true},
    {.id = Picture::OnTopOn, .file = "on-top-on.png", .width = 53, .height = 17, .transparent = true},
    {.id = Picture::PanelShow, .file = "panel-show.png", .width = 20, .height = 20, .transparent = true},
    {.id = Picture::PanelHide, .file = "panel-hide.png", .width = 20, .height = 20, .transparent = true},
    {.id = Picture::NamePlate, .file = "name-plate.png", .width = 179, .height = 23, .transparent = true},
    {.id = Picture::UpdateNormal, .file = "update.png", .width = 119, .height = 22, .transparent = true},
    {.id = Picture::UpdatePressed, .file = "update-pressed.png", .width = 119, .height = 22, .transparent = true},
    {.id = Picture::ArrowUp, .file = "arrow-up.png", .width = 10, .height = 10, .transparent = true},
    {.id = Picture::ArrowLeft, .file = "arrow-left.png", .width = 10, .height = 10, .transparent = true},
    {.id = Picture::ArrowRight, .file = "arrow-right.png", .width = 10, .height = 10, .transparent = true},
    {.id = Picture::ArrowDown, .file = "arrow-down.png", .width = 10, .height = 10, .transparent = true},
    {.id = Picture::ArrowUpPressed, .file = "arrow-up-pressed.png", .width = 10, .height = 10, .transparent = true},
    {.id = Picture::ArrowLeftPressed, .file = "arrow-left-pressed.png", .width = 10, .height = 10, .transparent = true},
    {.id = Picture::ArrowRightPressed,
     .file = "arrow-right-pressed.png",
     .width = 10,
     .height = 10,
     .transparent = true},
    {.id = Picture::ArrowDownPressed, .file = "arrow-down-pressed.png", .width = 10, .height = 10, .transparent = true},
    {.id = Picture::Knob, .file = "knob.png", .width = 13, .height = 13, .transparent = true},
    {.id = Picture::KnobPressed, .file = "knob-pressed.png", .width = 13, .height = 13, .transparent = true},
    {.id = Picture::AddressToggle, .file = "address-toggle.png", .width = 27, .height = 17, .transparent = false},
    {.id = Picture::PlayButton, .file = "play.png", .width = 27, .height = 17, .transparent = false},
}};

constexpr const PictureInfo& pictureInfo(Picture p) { return kPictures[static_cast<std::size_t>(p)]; }

static_assert(
    [] {
      for (std::size_t i = 0; i < kPictures.size(); ++i)
        if (static_cast<std::size_t>(kPictures[i].id) != i) return false;
      return true;
    }(),
    "kPictures must be in enum order");

}  // namespace tv
