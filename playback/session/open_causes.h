// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Reads why our own HTTP client and playlist reader could not open an
// address (their messages are fixed English phrases, with an HTTP status or a
// format's name where there is one) as a cause the status can put in plain
// words, as vlc_log_causes.h does for libvlc's log. Qt-free; pure.
#pragma once

#include <string_view>

#include "playback/session/causes.h"

namespace tv {

// The cause the message names; Cause::CannotOpen when it names none.
Failure classifyOpenFailure(std::string_view message);

}  // namespace tv
