// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The window's icon in the window system's own property, _NET_WM_ICON, with
// each image at exactly its size in device pixels. Qt's own conversion scales
// every size by the screen's device pixel ratio, so at 2x the 16 x 16 that
// task bars use is gone and the 22 x 22 comes out as a blurred 44 x 44.
// The only file that talks to X11.
#pragma once

#include <QImage>
#include <vector>

class QWindow;

namespace tv {

// Replaces the icon property of the native window behind `window` with
// `images`, in their order (task bars take the first size that fits). The
// window must have been created (winId()); images may have any format.
// Sizes that one request cannot carry are left out, from the first that does
// not fit. Thread: the UI thread. Returns false, changing nothing, when the
// program does not run on X11, the window is null or no image fits.
bool setNetWmIcon(QWindow* window, const std::vector<QImage>& images);

}  // namespace tv
