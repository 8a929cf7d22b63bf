// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Playing a channel from the panel and a typed address.
#pragma once

#include "model/context.h"

namespace tv {

void lstLines_DblClick(Context& c, const MouseArgs& a);
void lstLines_MouseMove(Context& c, const MouseArgs& a);
void Picture1_Click(Context& c, const MouseArgs& a);
void Picture2_Click(Context& c, const MouseArgs& a);
void Texturl_DblClick(Context& c, const MouseArgs& a);

// Keys. Enter or Space on the panel plays the selected entry, as a
// double-click does; Enter in the address box plays what was typed, as the
// play tile does.
void lstLines_KeyPlay(Context& c, const MouseArgs& a);
void Texturl_KeyEnter(Context& c, const MouseArgs& a);
// The player's channel up and down: the panel's previous or next entry is
// selected and played. Nothing happens past either end.
void WindowsMediaPlayer1_ChannelUp(Context& c, const MouseArgs& a);
void WindowsMediaPlayer1_ChannelDown(Context& c, const MouseArgs& a);
// Whether channel up (by -1) or down (+1) has an entry to go to.
bool canStepChannel(const Form& form, int by);

}  // namespace tv
