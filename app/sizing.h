// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The sizing controls: the five-button sizing pad, the restore to the default
// size, the panel toggle and moving the name plate into the title strip.
#pragma once

#include "model/context.h"

namespace tv {

// The six rules that fit the player to the window and bring the channel panel,
// the name plate and its companions along.
enum class Rule : std::uint8_t { PlayerHeight, PlayerWidth, PanelHeight, PlateLeft, PanelLeft, PlateCompanions };
void applyRule(Form& form, Rule rule);

void Image5_MouseDown(Context& c, const MouseArgs& a);
void Image5_MouseUp(Context& c, const MouseArgs& a);
void Image7_MouseDown(Context& c, const MouseArgs& a);
void Image7_MouseUp(Context& c, const MouseArgs& a);
void Image9_MouseDown(Context& c, const MouseArgs& a);
void Image9_MouseUp(Context& c, const MouseArgs& a);
void Image11_MouseDown(Context& c, const MouseArgs& a);
void Image11_MouseUp(Context& c, const MouseArgs& a);
void Image13_MouseDown(Context& c, const MouseArgs& a);
void Image13_MouseUp(Context& c, const MouseArgs& a);

void Image4_Click(Context& c, const MouseArgs& a);
void Image6_Click(Context& c, const MouseArgs& a);
void Image8_Click(Context& c, const MouseArgs& a);
void Image10_Click(Context& c, const MouseArgs& a);
void Image12_Click(Context& c, const MouseArgs& a);

void Image2_DblClick(Context& c, const MouseArgs& a);
void Image18_Click(Context& c, const MouseArgs& a);
void Image19_Click(Context& c, const MouseArgs& a);
void Label1_DblClick(Context& c, const MouseArgs& a);

}  // namespace tv
