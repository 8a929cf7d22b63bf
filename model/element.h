// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// One element of the main window: a named part with the properties that the
// handlers read and write. No toolkit types here, so the behaviour built on it
// is tested without a display.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/list_entries.h"

namespace tv {

enum class Kind : std::uint8_t { Picture, Label, PictureBox, TextBox, ListBox, Hosted };

struct Element {
  std::string_view Name;
  Kind kind = Kind::Picture;
  // Index in the stacking order (0 is top-most); also the element's row in the skin table.
  int index = 0;
  // False for the downloader, which has no place on the window.
  bool onScreen = true;

  // Twips, relative to the window's inner area; kept exactly as assigned.
  float Left = 0, Top = 0, Width = 0, Height = 0;
  bool Visible = true;
  bool Enabled = true;
  bool Stretch = false;
  std::string Caption;  // label
  std::string Text;     // text box; a list box's text is its selected entry (see text())
  std::string ToolTipText;

  // List box entries, UTF-8, in the order they were added, and the selected one (-1: none).
  ListEntries List;
  std::int32_t ListIndex = -1;

  void AddItem(std::string entry) { List.add(std::move(entry)); }
  // Appends every entry of the run, in its order.
  void AddItems(std::shared_ptr<const EntryRun> entries) { List.append(std::move(entries)); }

  // The element's Text as the handlers read it: for a list box the selected
  // entry, or the empty text when none is selected.
  std::string text() const;

  // Half-open: the left and top edges belong to the element, the right and bottom do not.
  bool contains(float x, float y) const { return x >= Left && x < Left + Width && y >= Top && y < Top + Height; }

 private:
  // The selected entry as last decoded: entries never change once added, and
  // a name of megabytes is read again with every pointer move over the panel.
  mutable std::int32_t shownIndex_ = -1;
  mutable std::string shownText_;
};

}  // namespace tv
