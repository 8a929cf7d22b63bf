// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "app/main_layout.h"

namespace tv {

void Form_Load(Context& c, const MouseArgs&) {
  Form& f = c.Form1;
  f["Image1"].Stretch = true;
  f["Image14"].Visible = false;
  f["lstLines"].Height = f["WindowsMediaPlayer1"].Height;
}

// Each value is read from the window at the step that uses it; nothing is cached,
// because the layout runs nested inside size assignments.
void Form_Resize(Context& c, const MouseArgs&) {
  Form& f = c.Form1;
  Element& player = f["WindowsMediaPlayer1"];
  Element& banner = f["Scriptlet1"];
  f["Image1"].Width = f.Width();
  f["Image1"].Height = f.Height();
  f["Image2"].Width = f.Width() - 50.0f;
  f["Image3"].Left = f.Width() - 1250.0f;
  f["Image24"].Left = f.Width() - 1250.0f;
  f["Image16"].Top = f.Height() - 600.0f;
  f["Image17"].Left = f.Width() - 2100.0f;
  f["Image25"].Left = f.Width() - 2100.0f;
  player.Left = 100.0f;
  player.Top = 720.0f;
  f["lstLines"].Visible = true;
  banner.Visible = true;
  banner.Top = f.ScaleHeight() - 1010.0f;
  banner.Left = f.ScaleWidth() - 4500.0f;
  f["Texturl"].Visible = false;
}

}  // namespace tv
