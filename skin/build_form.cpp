// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "skin/build_form.h"

#include "skin/skin_table.h"

namespace tv {

// Turns the constant skin table into a Form in the window's own size, copying each table row to
// the same index and then letting the caller's texts replace the table's.
Form buildForm(std::span<const GivenText> texts) {
  std::array<ElementInit, kElementCount> rows{};
  for (std::size_t i = 0; i < kSkin.size(); ++i) {
    const SkinRow& r = kSkin[i];
    rows[i] = ElementInit{.name = r.name,
                          .kind = r.kind,
                          .left = r.left,
                          .top = r.top,
                          .width = r.width,
                          .height = r.height,
                          .visible = r.shown,
                          .onScreen = r.onScreen,
                          .caption = r.caption,
                          .text = r.text,
                          .toolTip = r.toolTip};
  }
  // Runs after the copy, which would otherwise overwrite these texts; if an element is given
  // twice, the later text wins.
  for (const GivenText& given : texts) {
    // The row number is the distance from the table's start, so skinRow() must return a reference
    // into kSkin itself, not to a copy: &kSkin[3] gives 3.
    const auto row = static_cast<std::size_t>(&skinRow(given.element) - kSkin.data());
    rows[row].text = given.text;
  }
  return Form(rows.data(), rows.size(), kWindow.width, kWindow.height);
}

}  // namespace tv
