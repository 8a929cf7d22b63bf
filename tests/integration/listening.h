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

}  // namespace tv::test
