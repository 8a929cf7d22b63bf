// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The window's load handler and the resize layout, which places what follows
// the window's edges.
#pragma once

#include "model/context.h"

namespace tv {

void Form_Load(Context& c, const MouseArgs& a);
void Form_Resize(Context& c, const MouseArgs& a);

}  // namespace tv
