// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The cause a refused address is shown with, by the trust rule's reason: one
// mapping for the player and the adaptive reader.
#pragma once

#include "playback/playlist/stream_scheme.h"
#include "playback/session/causes.h"

namespace tv {

Cause refusalCause(Refusal refusal);

}  // namespace tv
