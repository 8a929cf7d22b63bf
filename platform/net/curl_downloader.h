// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The downloader over libcurl. Only libtelvane-net.so talks to libcurl
// (curl_room.h); this side runs the fetches on threads of their own and opens
// the module at the first one.
#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <memory>

#include "model/downloader.h"

namespace tv {

class CurlDownloader : public Downloader {
 public:
  // A hostile server must not be able to exhaust memory; a channel list of
  // 50 MB still fits.
  static constexpr std::size_t kDefaultMaxBytes = std::size_t{64} << 20;

  // Hands a function to the UI thread, to run there later. Called from the
  // download threads; must be thread-safe.
  using Post = std::function<void(std::function<void()>)>;

  // timeoutSeconds: the whole fetch, from the request to the last byte of the
  // document, must be over within that time, however the server paces it.
  // maxBytes: a longer document (after decoding) is a failure.
  explicit CurlDownloader(Post post, long timeoutSeconds = 60, std::size_t maxBytes = kDefaultMaxBytes);
  // Abandons every fetch still running: each stops within milliseconds, and
  // its done never runs. UI thread.
  ~CurlDownloader() override;
  CurlDownloader(const CurlDownloader&) = delete;
  CurlDownloader& operator=(const CurlDownloader&) = delete;

  // Runs fetch() on a thread of its own and hands the result to done through
  // post. UI thread; returns at once.
  void OpenURL(const std::string& address, int dataType, DownloadDone done) override;

  // Fetches an http:// or https:// address with the system's default
  // connection settings (libcurl's proxy environment variables), port 80
  // unless the address names one, following at most 10 redirects (again only
  // to http or https). Characters a URL may not carry raw (spaces, UTF-8, a
  // stray '%') are percent-encoded on the wire; the caller's string is not
  // changed. Asks for gzip or deflate, decodes whatever content encoding
  // libcurl knows, and returns the decoded document.
  //
  // Thread: the caller's; blocks until done. Any thread; any number at once.
  //
  // Returns ok with the exact bytes of the body for a 2xx answer (an empty body
  // is an empty document). Otherwise !ok, no bytes, and error says in plain
  // words what failed, without the address, e.g. "could not connect to
  // 127.0.0.1:8470 (connection refused)", "the server answered 404 Not Found",
  // "the document did not arrive within 60 seconds", "the download was cut
  // off", "too many redirects (more than 10)", "the document is larger than
  // 64 MiB". dataType must be 1 (bytes); any other value fails without a
  // request.
  Download fetch(const std::string& address, int dataType) const;

 private:
  struct Job;
  Download run(const std::string& address, int dataType, Job* job) const;
  void finished(Job* job);

  Post post_;
  long timeoutSeconds_;
  std::size_t maxBytes_;
  std::list<std::unique_ptr<Job>> jobs_;
  // Read and cleared on the UI thread only: a result posted just before the
  // downloader went away finds it false and is dropped.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tv
