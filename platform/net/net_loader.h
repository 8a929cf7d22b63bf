// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Opens libtelvane-net.so once, on the thread that first asks.
#pragma once

#include "platform/net/net_module.h"

namespace tv {

// The module from the program's folder, else, for a program inside the build
// tree (the tests), the build tree's top, else the installed library folder. Null, with one
// message on stderr, when none can be opened; asking again does not retry.
// Any thread.
const NetModule* netModule();

}  // namespace tv
