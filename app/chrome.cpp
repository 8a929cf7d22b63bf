// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "app/chrome.h"

#include <cmath>
#include <limits>

namespace tv {

std::int32_t roundHalfEven(float value) {
  // NaN compares false with everything, so it would slip past both clamps below and reach the
  // cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  const double v = value;
  // floor goes down for negative values too, so rest is never negative for a finite value. -2.5
  // gives below -3 and rest 0.5; -3 is odd, so the result is -2.
  const double below = std::floor(v);
  const double rest = v - below;
  double r = below;
  if (rest > 0.5 || (rest == 0.5 && std::fmod(below, 2.0) != 0.0)) r = below + 1.0;
  constexpr double lo = std::numeric_limits<std::int32_t>::min();
  constexpr double hi = std::numeric_limits<std::int32_t>::max();
  // Clamped before the cast, because converting a double outside the target's range is undefined.
  // An infinity gets here unchanged, its rest being NaN, and ends at the matching limit.
  if (r <= lo) return std::numeric_limits<std::int32_t>::min();
  if (r >= hi) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(r);
}

// The routing table has no event for a pointer that leaves an element, so the move handlers of
// Image2 and the channel panel call this to undo the hover looks.
void captionHoverReset(Form& f) {
  f["Image3"].Visible = false;
  f["Image24"].Visible = true;
  f["Image25"].Visible = true;
  f["Image17"].Visible = false;
}

namespace {

// Stores the grip point within the window. It stays fixed for the whole drag, as each move of the
// window brings the pointer back over it.
void dragPress(Context& c, const MouseArgs& a) {
  c.drag.dragActive = true;
  c.drag.dragStartX = roundHalfEven(a.X);
  c.drag.dragStartY = roundHalfEven(a.Y);
}

// X and Y are relative to the window, so the point that was under the pointer at
// the press stays under it.
void dragMove(Context& c, const MouseArgs& a) {
  // Moves also arrive while no button is held; without this the window would follow a mere hover.
  if (!c.drag.dragActive) return;
  const double left = c.Form1.Left();
  const double top = c.Form1.Top();
  const double newTop = top + static_cast<double>(a.Y) - c.drag.dragStartY;
  // With the window at 1000 and a press at X 300, a move to X 340 puts the window at 1040, where
  // the pointer is at X 300 again.
  const double newLeft = left + static_cast<double>(a.X) - c.drag.dragStartX;
  c.Form1.Move(static_cast<float>(newLeft), newTop);
}

void dragRelease(Context& c) { c.drag.dragActive = false; }

}  // namespace

void Image1_MouseDown(Context& c, const MouseArgs& a) { dragPress(c, a); }
void Image1_MouseMove(Context& c, const MouseArgs& a) { dragMove(c, a); }
void Image1_MouseUp(Context& c, const MouseArgs&) { dragRelease(c); }
void Image2_MouseDown(Context& c, const MouseArgs& a) { dragPress(c, a); }
void Image2_MouseMove(Context& c, const MouseArgs& a) {
  dragMove(c, a);
  captionHoverReset(c.Form1);
}
void Image2_MouseUp(Context& c, const MouseArgs&) { dragRelease(c); }

// Of this pair only Image3 has a Click route, so the swap also brings up the picture that can be
// clicked. The resize layout keeps both at the same Left.
void Image24_MouseMove(Context& c, const MouseArgs&) {
  c.Form1["Image24"].Visible = false;
  c.Form1["Image3"].Visible = true;
}
void Image25_MouseMove(Context& c, const MouseArgs&) {
  c.Form1["Image17"].Visible = true;
  c.Form1["Image25"].Visible = false;
}
void Image21_MouseMove(Context& c, const MouseArgs&) {
  c.Form1["Image20"].Visible = true;
  c.Form1["Image21"].Visible = false;
}
// Image19 and Image18 have different clicks, in sizing.cpp: the first shows the channel panel, the
// second hides it. Which one acts depends on the look that is up.
void Image19_MouseMove(Context& c, const MouseArgs&) {
  c.Form1["Image19"].Visible = false;
  c.Form1["Image18"].Visible = true;
}
void Image18_MouseMove(Context& c, const MouseArgs&) {
  c.Form1["Image18"].Visible = false;
  c.Form1["Image19"].Visible = true;
}

void Image3_Click(Context& c, const MouseArgs&) { c.system.endProgram(); }

void Image17_Click(Context& c, const MouseArgs&) { c.Form1.setWindowState(1); }

// The toggle's look changes first and stays whatever the window system answers.
void Image23_Click(Context& c, const MouseArgs&) {
  c.Form1["Image23"].Visible = false;
  c.Form1["Image22"].Visible = true;
  // The two flags make the call ignore the four zeros, so only the stacking order changes. Without
  // them the window would jump to the corner and lose its size.
  c.system.SetWindowPos(c.Form1.hWnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}
void Image22_Click(Context& c, const MouseArgs&) {
  c.Form1["Image22"].Visible = false;
  c.Form1["Image23"].Visible = true;
  c.system.SetWindowPos(c.Form1.hWnd(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

}  // namespace tv
