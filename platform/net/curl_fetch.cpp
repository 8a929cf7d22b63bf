// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The downloader's transfer: one document, whole, within one deadline.
#include <memory>
#include <string>

#include "platform/net/curl_room.h"
#include "platform/net/net_module.h"
#include "support/wire/wire_url.h"

namespace tv::curl {

namespace {

struct Body {
  CURL* curl = nullptr;
  std::string bytes;
  std::size_t maxBytes = 0;
  bool tooLarge = false;
  bool sizeChecked = false;
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* b = static_cast<Body*>(user);
  const std::size_t n = size * count;
  if (!b->sizeChecked) {
    // An announced length lets us refuse at once and avoid regrowing 50 MB.
    b->sizeChecked = true;
    curl_off_t announced = -1;
    curl_easy_getinfo(b->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    if (announced > 0 && static_cast<std::size_t>(announced) > b->maxBytes) {
      b->tooLarge = true;
      return 0;
    }
    if (announced > 0) b->bytes.reserve(static_cast<std::size_t>(announced));
  }
  if (n > b->maxBytes - b->bytes.size()) {
    b->tooLarge = true;
    return 0;  // makes curl stop with CURLE_WRITE_ERROR
  }
  b->bytes.append(data, n);
  return n;
}

struct EasyDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

Download failure(std::string why) {
  Download d;
  d.error = std::move(why);
  return d;
}

}  // namespace

Download fetch(const std::string& address, int dataType, long timeoutSeconds, std::size_t maxBytes,
               Cancellation* cancel) {
  if (dataType != 1) return failure("data type " + std::to_string(dataType) + " is not supported");
  if (!ready()) return failure(kNetUnavailable);

  std::unique_ptr<CURL, EasyDeleter> handle(curl_easy_init());
  if (!handle) return failure(kNetUnavailable);
  CURL* curl = handle.get();

  const std::string url = wireUrl(address);
  Body body;
  body.curl = curl;
  body.maxBytes = maxBytes;
  StatusLine status;
  char errbuf[CURL_ERROR_SIZE] = {};

  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
  // Nothing a server says may make us read a local file or speak another protocol.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, long{kMaxRedirects});
  // One deadline for the whole fetch: a server that trickles a byte at a time
  // must not hold the update for longer than one that says nothing.
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, timeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeoutSeconds);
  // The body we keep is the decoded one. libcurl decodes every encoding it
  // knows once this is set, asked for or not; we ask only for the ones a
  // server makes quickly: cpp-httplib compresses brotli on the fly at its
  // slowest setting, about 1 MB/s, and a 50 MB list would pass the deadline.
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
  // Stops at the status line of an error answer, so an error page is never
  // taken for the document.
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Telvane/1.0");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  status.watch(curl);

  CURLM* multi = curl_multi_init();
  if (!multi) return failure(kNetUnavailable);
  curl_multi_add_handle(multi, curl);
  // The owner's cancel wakes the transfer's wait at once rather than at its next poll.
  const int watch = cancel ? cancel->watch([multi] { curl_multi_wakeup(multi); }) : 0;
  CURLcode rc = CURLE_OK;
  bool cancelled = cancel && cancel->cancelled();
  for (int running = 1; !cancelled;) {
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      rc = CURLE_FAILED_INIT;
      break;
    }
    if (running == 0) {
      int left = 0;
      while (CURLMsg* m = curl_multi_info_read(multi, &left))
        if (m->msg == CURLMSG_DONE) rc = m->data.result;
      break;
    }
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    cancelled = cancel && cancel->cancelled();
  }
  if (cancel) cancel->unwatch(watch);
  curl_multi_remove_handle(multi, curl);
  curl_multi_cleanup(multi);
  if (cancelled) return failure("the download was cancelled");
  if (rc != CURLE_OK)
    return failure(describe(rc, {curl, errbuf, status, url, timeoutSeconds, maxBytes, body.tooLarge}));

  long code = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
  if (code < 200 || code > 299) return failure(statusText(code, status.reason));

  Download d;
  d.ok = true;
  d.bytes = std::move(body.bytes);
  return d;
}

}  // namespace tv::curl
