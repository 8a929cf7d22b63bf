// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Streams from http:// and https:// servers over libcurl, for the player:
// playlists and the media itself. Redirects are followed here, not by
// libcurl, so that each target passes the stream scheme rule first.
// Waits are interruptible: a Cancellation ends them within milliseconds.
// The reader lives in libtelvane-net.so (curl_stream.cpp), opened at the
// first open().
#pragma once

#include <memory>
#include <string>

#include "playback/playlist/remote_stream.h"

namespace tv {

class CurlStreamOpener : public StreamOpener {
 public:
  // connectTimeoutSeconds: no connection, or no answer's headers, within that
  // time fails the request.
  explicit CurlStreamOpener(long connectTimeoutSeconds = 15) : timeoutSeconds_(connectTimeoutSeconds) {}

  // Follows at most 10 redirects, and none back to an address already asked
  // for: to http or https it goes on, to a scheme the rule hands to the
  // player (mms) it returns `redirect`, anything else fails as
  // RedirectRefused with the rule's reason. Only the final answer's body is
  // the stream. A status of 400 or more fails as HttpStatus with its code,
  // and so do headers over 256 KiB and a Content-Length that is no length,
  // each with its own StreamFault. Any thread; the stream may then be used
  // from another thread, one at a time.
  OpenedStream open(const std::string& address, std::shared_ptr<Cancellation> cancel) override;

 private:
  long timeoutSeconds_;
};

}  // namespace tv
