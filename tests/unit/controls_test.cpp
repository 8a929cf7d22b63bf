// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "skin/controls.h"

#include <gtest/gtest.h>

#include "app/routing_table.h"
#include "tests/support/fakes.h"

namespace tv {
namespace {

bool inAControl(std::string_view element) {
  for (const ControlRow& c : kControls)
    for (std::string_view e : c.elements)
      if (e == element) return true;
  return false;
}

// A new press, click or double-click handler on a picture must come with a
// control that assistive technology can press. The background and the title
// strip are dragged, and the native kinds present themselves.
TEST(Controls, EveryElementThatActsOnAPressIsAControl) {
  for (const Route& r : kRoutes) {
    if (r.element == "Form1" || r.element == "Image1" || r.element == "Image2") continue;
    if (r.event != On::MouseDown && r.event != On::Click && r.event != On::DblClick) continue;
    const Kind kind = skinRow(r.element).kind;
    if (kind == Kind::ListBox || kind == Kind::TextBox) continue;
    EXPECT_TRUE(inAControl(r.element)) << r.element;
  }
}

// Where a control is pressed, the pointer meets one of its own pictures: after
// start-up every control but the play tile (under the address toggle until it
// is opened) is there to be pressed.
TEST(Controls, EachIsWhereItIsPressed) {
  test::Rig rig;
  for (const ControlRow& c : kControls) {
    const Element& e = rig[c.elements[0]];
    const Element* hit = hitTest(rig.f, e.Left + e.Width / 2, e.Top + e.Height / 2);
    const bool own = hit && (hit->Name == c.elements[0] || hit->Name == c.elements[1]);
    EXPECT_EQ(own, c.elements[0] != "Picture2") << c.elements[0] << " meets " << (hit ? hit->Name : "nothing");
  }
}

}  // namespace
}  // namespace tv
