// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The cause the status shows for an address our own HTTP client and
// playlist reader could not open, from their typed failures, as
// vlc_log_causes.h does for libvlc's log. Qt-free; pure.
#pragma once

#include "playback/playlist/address_opener.h"
#include "playback/playlist/remote_stream.h"
#include "playback/session/causes.h"

namespace tv {

// A stream's failure; Cause::CannotOpen for one that names no cause of its own.
Failure openFailure(const StreamError& error);

// A failed OpenedAddress: its playlist's problem, else its stream's failure.
Failure openFailure(const OpenedAddress& opened);

}  // namespace tv
