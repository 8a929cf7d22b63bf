// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "platform/net/curl_downloader.h"

#include <memory>
#include <string>
#include <thread>

#include "platform/net/net_loader.h"

namespace tv {

// One fetch on its own thread. The owner can cancel it at any moment: the
// transfer's wait is woken at once rather than at its next poll.
struct CurlDownloader::Job {
  std::thread thread;
  Cancellation cancel;
};

CurlDownloader::CurlDownloader(Post post, long timeoutSeconds, std::size_t maxBytes)
    : post_(std::move(post)), timeoutSeconds_(timeoutSeconds > 0 ? timeoutSeconds : 60), maxBytes_(maxBytes) {}

CurlDownloader::~CurlDownloader() {
  *alive_ = false;
  for (const auto& job : jobs_) job->cancel.cancel();
  for (const auto& job : jobs_)
    if (job->thread.joinable()) job->thread.join();
}

void CurlDownloader::OpenURL(const std::string& address, int dataType, DownloadDone done) {
  Job* job = jobs_.emplace_back(std::make_unique<Job>()).get();
  job->thread = std::thread([this, job, address, dataType, done = std::move(done)] {
    Download result = run(address, dataType, job);
    if (job->cancel.cancelled()) return;
    post_([this, job, alive = alive_, done, result = std::move(result)]() mutable {
      if (!*alive) return;
      finished(job);
      done(std::move(result));
    });
  });
}

void CurlDownloader::finished(Job* job) {
  for (auto it = jobs_.begin(); it != jobs_.end(); ++it) {
    if (it->get() != job) continue;
    // The thread's last act was to post this; it is ending.
    if (job->thread.joinable()) job->thread.join();
    jobs_.erase(it);
    return;
  }
}

Download CurlDownloader::fetch(const std::string& address, int dataType) const {
  return run(address, dataType, nullptr);
}

Download CurlDownloader::run(const std::string& address, int dataType, Job* job) const {
  // The module is opened here, on the download's own thread.
  if (const NetModule* net = netModule())
    return net->fetch(address, dataType, timeoutSeconds_, maxBytes_, job ? &job->cancel : nullptr);
  Download d;
  d.error = kNetUnavailable;
  return d;
}

}  // namespace tv
