// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The skin's caption: dragging the window, the exit, minimise and on-top
// buttons, and the hover looks of the caption buttons, logo and panel toggle.
#pragma once

#include <cstdint>

#include "model/context.h"

namespace tv {

// Rounds to the nearest integer, a half to the even neighbour (22.5 -> 22,
// 23.5 -> 24). Values beyond the 32-bit range are clamped to it; NaN gives 0.
std::int32_t roundHalfEven(float value);

// Returns both caption buttons to their normal looks.
void captionHoverReset(Form& form);

inline constexpr std::intptr_t HWND_TOPMOST = -1;
inline constexpr std::intptr_t HWND_NOTOPMOST = -2;
inline constexpr std::uint32_t SWP_NOSIZE = 0x0001;
inline constexpr std::uint32_t SWP_NOMOVE = 0x0002;

void Image1_MouseDown(Context& c, const MouseArgs& a);
void Image1_MouseMove(Context& c, const MouseArgs& a);
void Image1_MouseUp(Context& c, const MouseArgs& a);
void Image2_MouseDown(Context& c, const MouseArgs& a);
void Image2_MouseMove(Context& c, const MouseArgs& a);
void Image2_MouseUp(Context& c, const MouseArgs& a);

void Image24_MouseMove(Context& c, const MouseArgs& a);
void Image25_MouseMove(Context& c, const MouseArgs& a);
void Image21_MouseMove(Context& c, const MouseArgs& a);
void Image19_MouseMove(Context& c, const MouseArgs& a);
void Image18_MouseMove(Context& c, const MouseArgs& a);

void Image3_Click(Context& c, const MouseArgs& a);
void Image17_Click(Context& c, const MouseArgs& a);
void Image23_Click(Context& c, const MouseArgs& a);
void Image22_Click(Context& c, const MouseArgs& a);

}  // namespace tv
