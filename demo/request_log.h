// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The demo server's request log: one line per request, flushed at once so that
// tests can read it while the server runs. Safe to call from any thread.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>

namespace demo {

class RequestLog {
 public:
  // Appends to the file, or writes to standard output when path is empty.
  // ok() is false when the file cannot be opened.
  explicit RequestLog(const std::string& path);
  ~RequestLog();
  RequestLog(const RequestLog&) = delete;
  RequestLog& operator=(const RequestLog&) = delete;

  bool ok() const { return out_ != nullptr; }
  // "GET /tesmo/list.txt 200": the target exactly as it came on the wire.
  void line(const std::string& method, const std::string& target, const std::string& status);

 private:
  std::mutex mutex_;
  std::FILE* out_;
  bool owned_;
};

}  // namespace demo
