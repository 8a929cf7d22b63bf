// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// What the downloader's transfer and the stream reader share inside
// libtelvane-net.so, the only code that talks to libcurl: its start, the
// answer's status line, and the downloader's words for a failed transfer.
#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/net_module.h"

namespace tv::curl {

// Both the downloader and the stream reader follow at most this many.
inline constexpr int kMaxRedirects = 10;

// curl_global_init, run exactly once (it is not thread-safe on every libcurl
// build) and before the first handle exists. False when libcurl failed to start.
bool ready();

// The leading decimal number of `text` (after spaces), when it starts with one
// that fits.
std::optional<std::uint64_t> leadingNumber(std::string_view text);

// A header of the most recent answer, as libcurl parsed it (spaces around the
// value removed); nullopt when the answer has none. The text is libcurl's and
// lasts until the next call on `curl`.
std::optional<std::string_view> header(CURL* curl, const char* name);

// The header lines of one request as libcurl hands them over: the status
// line's code and words, when the final answer's headers are complete, and
// a cap on their size. Install with watch(); the object must outlive the
// transfer.
struct StatusLine {
  long code = 0;
  std::string reason;        // "Not Found" of "HTTP/1.1 404 Not Found"
  bool headersDone = false;  // the blank line after a final (>= 200) status
  std::size_t bytes = 0;     // header bytes of this request so far
  std::size_t maxBytes;
  bool tooLarge = false;  // more than maxBytes came; the transfer was ended

  explicit StatusLine(std::size_t cap = std::numeric_limits<std::size_t>::max()) : maxBytes(cap) {}
  void watch(CURL* curl);
  void reset() { *this = StatusLine(maxBytes); }
};

struct Failed {
  CURL* curl;
  const char* errbuf;
  const StatusLine& status;
  std::string_view url;  // the address asked for (the effective one may differ)
  long timeoutSeconds = 0;
  std::size_t maxBytes = 0;
  bool tooLarge = false;  // the body went past maxBytes
};

// The downloader's failure `rc` in plain words, without the address; the
// stream reader reports its failures typed (StreamError) instead.
std::string describe(CURLcode rc, const Failed& failed);

// "the server answered 404 Not Found".
std::string statusText(long code, std::string_view reason);

// The module's entries (NetModule): the downloader's transfer
// (curl_fetch.cpp) and the stream reader (curl_stream.cpp).
Download fetch(const std::string& address, int dataType, long timeoutSeconds, std::size_t maxBytes,
               Cancellation* cancel);
OpenedStream openStream(const std::string& address, std::shared_ptr<Cancellation> cancel, long timeoutSeconds);

}  // namespace tv::curl
