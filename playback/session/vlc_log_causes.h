// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Reads libvlc's log for what the status needs: the cause of a failure.
// libvlc logs in English from fixed format strings; the tables in the .cpp
// hold the ones that name a cause. What comes out is a Cause and at most a
// short sanitised format name: no log text reaches the user.
#pragma once

#include <string_view>
#include <vector>

#include "playback/session/causes.h"

namespace tv {

// The cause one log line names, or Cause::None when it names none.
Failure classifyVlcLine(std::string_view line);

// Of the lines one input logged, the cause that explains it best: the one whose
// row comes first in the table (specific causes before "could not be opened"),
// whichever line it was on. Cause::None when no line names one.
Failure classifyVlcLines(const std::vector<std::string_view>& lines);

}  // namespace tv
