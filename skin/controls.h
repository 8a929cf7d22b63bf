// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The controls a person operates on the skin, as assistive technology
// presents them: one row per control, naming the pictures that draw its looks
// (they share one place), its role and what it is called. Elements in no row
// are left out: the title strip and the background (dragged, not operated),
// the name plate's picture and the logo, which only lights up. The player and
// the native kinds (the channel panel, the address box, the banner) present
// themselves.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "skin/skin_table.h"

namespace tv {

enum class ControlRole : std::uint8_t { Button, Toggle, Label };

struct ControlRow {
  ControlRole role;
  // What pressing it does, as a screen reader says it. A label is called by its caption.
  std::string_view name;
  // The first element's centre is where it is pressed; the control is there to
  // be pressed while one of these is what the pointer meets at that point.
  std::array<std::string_view, 2> elements;
  // A state shown by an element's visibility: a toggle is then checked, a
  // button is then done (it does nothing more) and says so as unavailable.
  std::string_view stateElement = {};
  bool stateWhenVisible = true;
  std::string_view description = {};
};

// In reading order: the title strip from left to right, the name plate, the address tile.
// clang-format off
inline constexpr std::array<ControlRow, 13> kControls{{
    {.role = ControlRole::Toggle, .name = "always on top", .elements = {"Image23", "Image22"},
     .stateElement = "Image23", .stateWhenVisible = false},
    {.role = ControlRole::Button, .name = "window narrower", .elements = {"Image13", "Image12"}},
    {.role = ControlRole::Button, .name = "window shorter", .elements = {"Image11", "Image10"}},
    {.role = ControlRole::Button, .name = "window wider", .elements = {"Image9", "Image8"}},
    {.role = ControlRole::Button, .name = "window taller", .elements = {"Image7", "Image6"}},
    {.role = ControlRole::Button, .name = "window wider and taller", .elements = {"Image5", "Image4"}},
    {.role = ControlRole::Button, .name = "update channel", .elements = {"Image15", "Image14"},
     .stateElement = "Image15", .stateWhenVisible = false,
     .description = "downloads the channel list into the channel panel"},
    {.role = ControlRole::Button, .name = "minimise", .elements = {"Image25", "Image17"}},
    {.role = ControlRole::Button, .name = "exit", .elements = {"Image24", "Image3"}},
    {.role = ControlRole::Label, .name = {}, .elements = {"Label1", {}}, .description = "name plate"},
    {.role = ControlRole::Toggle, .name = "show channel", .elements = {"Image19", "Image18"},
     .stateElement = "lstLines", .stateWhenVisible = true},
    {.role = ControlRole::Button, .name = "open the address box", .elements = {"Picture1", {}}},
    {.role = ControlRole::Button, .name = "play", .elements = {"Picture2", {}},
     .description = "plays the address typed in the address box"},
}};
// clang-format on

namespace control_checks {
constexpr bool inSkin(std::string_view name) {
  for (const SkinRow& r : kSkin)
    if (r.name == name) return true;
  return false;
}
constexpr bool rowsNameSkinElementsOnce() {
  for (std::size_t i = 0; i < kControls.size(); ++i) {
    const ControlRow& c = kControls[i];
    if (!inSkin(c.elements[0]) || (!c.elements[1].empty() && !inSkin(c.elements[1]))) return false;
    if (!c.stateElement.empty() && !inSkin(c.stateElement)) return false;
    for (std::size_t j = i + 1; j < kControls.size(); ++j)
      for (std::string_view a : c.elements)
        for (std::string_view b : kControls[j].elements)
          if (!a.empty() && a == b) return false;
  }
  return true;
}
}  // namespace control_checks
static_assert(control_checks::rowsNameSkinElementsOnce(), "each control draws with elements of the skin, none shared");

}  // namespace tv
