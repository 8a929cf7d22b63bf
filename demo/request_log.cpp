// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "demo/request_log.h"

namespace demo {

// Writes one line per request under a mutex, so lines from different threads don't mix. Only a
// file opened here is closed again, never stdout.
RequestLog::RequestLog(const std::string& path)
    : out_(path.empty() ? stdout : std::fopen(path.c_str(), "a")), owned_(!path.empty()) {}

RequestLog::~RequestLog() {
  if (owned_ && out_) std::fclose(out_);
}

void RequestLog::line(const std::string& method, const std::string& target, const std::string& status) {
  std::lock_guard lock(mutex_);
  // After a failed open the line is dropped.
  if (!out_) return;
  std::fprintf(out_, "%s %s %s\n", method.c_str(), target.c_str(), status.c_str());
  std::fflush(out_);
}

}  // namespace demo
