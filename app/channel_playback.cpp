// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "app/channel_playback.h"

#include <cstdint>

#include "app/addresses.h"
#include "app/chrome.h"

namespace tv {

namespace {

// The panel's entry `by` away from the selected one; with none selected, down
// goes to the first entry and up to the last. -1 past either end.
int steppedEntry(const Element& panel, int by) {
  const auto count = static_cast<std::int64_t>(panel.List.size());
  if (count == 0) return -1;
  const std::int64_t from = panel.ListIndex;
  const std::int64_t to = from < 0 ? (by > 0 ? 0 : count - 1) : from + by;
  return to < 0 || to >= count ? -1 : static_cast<int>(to);
}

void stepChannel(Context& c, int by) {
  Element& panel = c.Form1["lstLines"];
  const int to = steppedEntry(panel, by);
  if (to < 0) return;
  panel.ListIndex = to;
  lstLines_DblClick(c, MouseArgs{});
}

}  // namespace

void lstLines_DblClick(Context& c, const MouseArgs&) {
  c.system.clearClipboard();
  c.WindowsMediaPlayer1.setURL(addresses::channelAddress(c.channelHost, c.Form1["lstLines"].text()),
                               AddressOrigin::Server);
  c.Form1["Label1"].Caption = c.Form1["lstLines"].text();
}

void lstLines_MouseMove(Context& c, const MouseArgs&) {
  Element& panel = c.Form1["lstLines"];
  panel.ToolTipText = panel.text();
  captionHoverReset(c.Form1);
}

void Picture1_Click(Context& c, const MouseArgs&) {
  c.Form1["Picture2"].Visible = true;
  c.Form1["Picture1"].Visible = false;
  c.Form1["Texturl"].Visible = true;
}

void Picture2_Click(Context& c, const MouseArgs&) {
  c.WindowsMediaPlayer1.setURL(c.Form1["Texturl"].Text, AddressOrigin::Typed);
  c.Form1["Picture1"].Visible = true;
  c.Form1["Picture2"].Visible = false;
  c.Form1["Texturl"].Visible = false;
}

void Texturl_DblClick(Context& c, const MouseArgs&) { c.Form1["Texturl"].Text.clear(); }

// With nothing selected there is nothing to play: a double-click would play
// the bare base, a key press does not.
void lstLines_KeyPlay(Context& c, const MouseArgs& a) {
  if (c.Form1["lstLines"].ListIndex >= 0) lstLines_DblClick(c, a);
}

void Texturl_KeyEnter(Context& c, const MouseArgs& a) { Picture2_Click(c, a); }

void WindowsMediaPlayer1_ChannelUp(Context& c, const MouseArgs&) { stepChannel(c, -1); }
void WindowsMediaPlayer1_ChannelDown(Context& c, const MouseArgs&) { stepChannel(c, +1); }

bool canStepChannel(const Form& form, int by) { return steppedEntry(form["lstLines"], by) >= 0; }

}  // namespace tv
