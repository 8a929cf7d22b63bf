// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// A web server on 127.0.0.1 for the banner tests: serves fixed pages and
// records the path of every request it receives, in order.
#pragma once

#include <httplib.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tv::web::test {

class PageServer {
 public:
  // `pages` maps a path to an HTML document, `redirects` a path to the
  // address that a 302 answer sends the browser on to; other paths get an
  // empty 200.
  explicit PageServer(std::map<std::string, std::string> pages, std::map<std::string, std::string> redirects = {});
  ~PageServer();
  PageServer(const PageServer&) = delete;
  PageServer& operator=(const PageServer&) = delete;

  // "http://127.0.0.1:<port><path>"
  std::string url(const std::string& path) const;
  std::vector<std::string> requests() const;
  bool wasRequested(const std::string& path) const;

 private:
  httplib::Server server_;
  std::map<std::string, std::string> pages_;
  std::map<std::string, std::string> redirects_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
};

}  // namespace tv::web::test
