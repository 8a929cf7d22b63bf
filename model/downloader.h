// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The downloader (inetDownload).
#pragma once

#include <functional>
#include <string>

namespace tv {

struct Download {
  bool ok = false;
  std::string bytes;  // the whole document when ok
  std::string error;  // why not, in words for the user, when !ok
};

using DownloadDone = std::function<void(Download)>;

class Downloader {
 public:
  virtual ~Downloader() = default;
  // Starts fetching the address and returns at once, so that the window goes
  // on painting and taking input while the document arrives. dataType 1: the
  // document as bytes. done runs later, once, on the UI thread, with the whole
  // document or the reason it failed; it never runs once the downloader is
  // gone, and the caller must not rely on it running while the program ends.
  // A status outside 2xx, a body cut short, no connection, or no whole
  // document before the request's deadline are failures.
  virtual void OpenURL(const std::string& address, int dataType, DownloadDone done) = 0;
};

}  // namespace tv
