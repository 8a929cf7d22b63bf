// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The channel list update: the update button's handlers.
#pragma once

#include "model/context.h"

namespace tv {

// Downloads the channel list, stores it as "list.txt" beside the program (or,
// where that folder takes no new file, in the user's data folder) and appends
// its lines to the channel panel. Returns once the download has started; the
// steps after it run when the downloader hands the result back, the storing,
// the reading back and the splitting into lines aside from the UI thread
// (WindowSystem::runAside), each step in its order. While the document
// arrives and is stored the window is busy (pressed look, locked boxes,
// hourglass) but takes every input as usual.
void Image15_Click(Context& c, const MouseArgs& a);
// The update button's pressed look follows a press after the update (or
// during it); a release after a failed download leaves the button ready.
void Image14_MouseDown(Context& c, const MouseArgs& a);
void Image14_MouseUp(Context& c, const MouseArgs& a);

}  // namespace tv
