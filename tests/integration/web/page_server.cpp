// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "page_server.h"
#include "tests/integration/listening.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace tv::web::test {

PageServer::PageServer(std::map<std::string, std::string> pages, std::map<std::string, std::string> redirects)
    : pages_(std::move(pages)), redirects_(std::move(redirects)) {
  // One request per connection: held-open connections would keep stop() waiting.
  server_.set_keep_alive_max_count(1);
  server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(req.path);
    }
    res.set_header("Cache-Control", "no-store");
    // A cookie on every answer, so that a profile which stored cookies would show it.
    res.set_header("Set-Cookie", "seen=1; Max-Age=86400; Path=/");
    if (auto to = redirects_.find(req.path); to != redirects_.end())
      res.set_redirect(to->second);
    else if (auto page = pages_.find(req.path); page != pages_.end())
      res.set_content(page->second, "text/html; charset=utf-8");
    else
      res.set_content("", "text/plain");
  });
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("cannot bind a port on 127.0.0.1");
  // The socket already listens; connections made before the loop runs wait in its queue.
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  tv::test::waitUntilListening(server_);
  // stop() is a no-op until the loop runs, so the destructor must not race it.
  while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

PageServer::~PageServer() {
  server_.stop();
  thread_.join();
}

std::string PageServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> PageServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

bool PageServer::wasRequested(const std::string& path) const {
  const auto all = requests();
  return std::find(all.begin(), all.end(), path) != all.end();
}

}  // namespace tv::web::test
