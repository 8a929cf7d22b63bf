// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Waiting for a loopback test server to listen before a test goes on.
#pragma once

#include <chrono>
#include <thread>

namespace tv::test {

// cpp-httplib's stop() does nothing until the server has begun to listen on
// its own thread: a test that ends at once (a skip) would then wait for ever
// to join that thread. Returns once the server listens (or after 30 s).
template <class Server>
void waitUntilListening(const Server& server) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!server.is_running() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Serves `server` on a free loopback port from `thread`; returns the port
// once the server listens, or what bind_to_any_port gave when it failed.
template <class Server>
int serveOnLoopback(Server& server, std::thread& thread) {
  const int port = server.bind_to_any_port("127.0.0.1");
  if (port <= 0) return port;
  thread = std::thread([&server] { server.listen_after_bind(); });
  waitUntilListening(server);
  return port;
}

template <class Server>
void stopServing(Server& server, std::thread& thread) {
  server.stop();
  if (thread.joinable()) thread.join();
}

}  // namespace tv::test
