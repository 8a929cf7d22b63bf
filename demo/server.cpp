// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// telvane-demo-server: the demo channel server, on 127.0.0.1 only.
#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "demo/catalogue.h"
#include "demo/options.h"
#include "demo/request_log.h"
#include "demo/routes.h"
#include "demo/stop_signal.h"

int main(int argc, char** argv) {
  std::string error;
  const auto options = demo::parseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fputs(demo::kUsage, error.empty() ? stdout : stderr);
    if (!error.empty()) std::fprintf(stderr, "telvane-demo-server: %s\n", error.c_str());
    return error.empty() ? 0 : 2;
  }

  demo::RequestLog log(options->logFile);
  if (!log.ok()) {
    std::fprintf(stderr, "telvane-demo-server: cannot open the log %s\n", options->logFile.c_str());
    return 1;
  }
  demo::StopSignal stop;
  demo::Site site{*options, options->port, demo::catalogue(), nullptr, &log, &stop};
  if (!demo::prepareList(site, error)) {
    std::fprintf(stderr, "telvane-demo-server: %s\n", error.c_str());
    return 1;
  }

  // Signals are taken by sigwait below; blocked before any thread exists so
  // that no worker is interrupted. A vanished client must not kill us either.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  httplib::Server server;
  server.set_pre_routing_handler([&site](const httplib::Request& req, httplib::Response& res) {
    demo::serve(site, req, res);
    return httplib::Server::HandlerResponse::Handled;
  });
  if (!server.bind_to_port("127.0.0.1", options->port)) {
    std::fprintf(stderr, "telvane-demo-server: cannot listen on 127.0.0.1:%d\n", options->port);
    return 1;
  }
  std::fprintf(stderr, "telvane-demo-server: serving http://127.0.0.1:%d/ from %s\n", options->port,
               options->mediaDir.c_str());

  std::atomic<bool> listening_ended = false;
  std::thread listener([&] {
    server.listen_after_bind();
    listening_ended = true;
    kill(getpid(), SIGUSR1);  // wakes the sigwait if the server ended on its own
  });

  int received = 0;
  sigwait(&signals, &received);

  // Paced streams and the silent list end first, then the server; stop() is
  // repeated because a signal can come before the accept loop is running.
  stop.stop();
  while (!listening_ended) {
    if (server.is_running()) server.stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  listener.join();
  return received == SIGUSR1 ? 1 : 0;
}
