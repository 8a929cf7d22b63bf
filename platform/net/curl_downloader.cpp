// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "platform/net/curl_downloader.h"

#include <curl/curl.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "support/wire/wire_url.h"

namespace tv {

namespace {

constexpr long kMaxRedirects = 10;

// curl_global_init is not guaranteed thread-safe on every libcurl build, so it
// runs exactly once, and before the first handle exists.
bool initialiseCurlOnce() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  return ok;
}

struct Transfer {
  CURL* curl = nullptr;
  std::string body;
  std::size_t maxBytes = 0;
  bool tooLarge = false;
  bool sizeChecked = false;
  std::string reason;  // reason phrase of the last status line
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  if (!t->sizeChecked) {
    // An announced length lets us refuse at once and avoid regrowing 50 MB.
    t->sizeChecked = true;
    curl_off_t announced = -1;
    curl_easy_getinfo(t->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    if (announced > 0 && static_cast<std::size_t>(announced) > t->maxBytes) {
      t->tooLarge = true;
      return 0;
    }
    if (announced > 0) t->body.reserve(static_cast<std::size_t>(announced));
  }
  if (n > t->maxBytes - t->body.size()) {
    t->tooLarge = true;
    return 0;  // makes curl stop with CURLE_WRITE_ERROR
  }
  t->body.append(data, n);
  return n;
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  std::string line(data, n);
  if (line.rfind("HTTP/", 0) == 0) {
    // "HTTP/1.1 404 Not Found": keep what follows the code.
    t->reason.clear();
    const auto codeStart = line.find(' ');
    const auto reasonStart = codeStart == std::string::npos ? codeStart : line.find(' ', codeStart + 1);
    if (reasonStart != std::string::npos) {
      t->reason = line.substr(reasonStart + 1);
      while (!t->reason.empty() && (t->reason.back() == '\r' || t->reason.back() == '\n')) t->reason.pop_back();
    }
  }
  return n;
}

struct CurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

// "host:port" (or just the host) of the address libcurl was last working on,
// which after a redirect is not the caller's.
std::string hostAndPort(CURL* curl, const std::string& fallbackUrl, bool withPort = true) {
  char* effective = nullptr;
  curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effective);
  const std::string url = effective ? effective : fallbackUrl;
  CURLU* u = curl_url();
  std::string result = "the server";
  if (u && curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char* host = nullptr;
    char* port = nullptr;
    if (curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
      result = withPort ? std::string(host) + ":" + port : std::string(host);
    }
    curl_free(host);
    curl_free(port);
  }
  curl_url_cleanup(u);
  return result;
}

// The scheme of the address libcurl was last working on, in lower case, or
// empty when it has none that parses.
std::string lastScheme(CURL* curl) {
  char* effective = nullptr;
  curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effective);
  std::string scheme;
  CURLU* u = curl_url();
  char* part = nullptr;
  if (u && effective && curl_url_set(u, CURLUPART_URL, effective, CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
      curl_url_get(u, CURLUPART_SCHEME, &part, 0) == CURLUE_OK)
    scheme = part;
  curl_free(part);
  curl_url_cleanup(u);
  return scheme;
}

// libcurl says "unsupported protocol" for three different things: an address
// that is not a web address, a redirect to one, and an answer that is not
// HTTP at all (a bare document, as HTTP/0.9 sent it).
std::string unsupportedProtocol(CURL* curl) {
  long redirects = 0;
  curl_easy_getinfo(curl, CURLINFO_REDIRECT_COUNT, &redirects);
  const std::string scheme = lastScheme(curl);
  const bool web = scheme == "http" || scheme == "https";
  if (redirects > 0)
    return "the server sent the download on to " +
           (web || scheme.empty() ? std::string("an address that is not http:// or https://")
                                  : "a " + scheme + ":// address") +
           ", which is not followed";
  if (web) return "the server's answer was not understood";
  return "only http:// and https:// addresses can be downloaded";
}

std::string osReason(CURL* curl) {
  long err = 0;
  curl_easy_getinfo(curl, CURLINFO_OS_ERRNO, &err);
  if (err == 0) return {};
  std::string text = std::strerror(static_cast<int>(err));
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return " (" + text + ")";
}

std::string statusText(long code, const std::string& reason) {
  std::string text = "the server answered " + std::to_string(code);
  if (!reason.empty()) text += " " + reason;
  return text;
}

std::string describe(CURLcode rc, const Transfer& t, const char* errbuf, long timeout, std::size_t maxBytes,
                     const std::string& url) {
  const std::string seconds = std::to_string(timeout) + (timeout == 1 ? " second" : " seconds");
  switch (rc) {
    case CURLE_UNSUPPORTED_PROTOCOL:
      return unsupportedProtocol(t.curl);
    case CURLE_URL_MALFORMAT:
      return "the address is not a valid web address";
    case CURLE_COULDNT_RESOLVE_PROXY:
      return "could not find the proxy server";
    case CURLE_COULDNT_RESOLVE_HOST:
      return "could not find the server " + hostAndPort(t.curl, url, false);
    case CURLE_COULDNT_CONNECT:
      return "could not connect to " + hostAndPort(t.curl, url) + osReason(t.curl);
    case CURLE_OPERATION_TIMEDOUT: {
      curl_off_t connected = 0;
      curl_easy_getinfo(t.curl, CURLINFO_CONNECT_TIME_T, &connected);
      if (connected > 0) return "the document did not arrive within " + seconds;
      return "could not connect to " + hostAndPort(t.curl, url) + " within " + seconds;
    }
    case CURLE_HTTP_RETURNED_ERROR: {
      long code = 0;
      curl_easy_getinfo(t.curl, CURLINFO_RESPONSE_CODE, &code);
      return statusText(code, t.reason);
    }
    case CURLE_TOO_MANY_REDIRECTS:
      return "too many redirects (more than " + std::to_string(kMaxRedirects) + ")";
    case CURLE_PARTIAL_FILE:
      return "the download was cut off";
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
      return "the connection broke during the download" + osReason(t.curl);
    case CURLE_GOT_NOTHING:
      return "the server closed the connection without answering";
    case CURLE_WEIRD_SERVER_REPLY:
      return "the server's answer was not understood";
    case CURLE_WRITE_ERROR:
      if (t.tooLarge) return "the document is larger than " + std::to_string(maxBytes >> 20) + " MiB";
      break;
    case CURLE_BAD_CONTENT_ENCODING:
      return "the server sent the document compressed in a way that could not be read";
    case CURLE_OUT_OF_MEMORY:
      return "out of memory";
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
      return std::string("a secure connection could not be made (") + (*errbuf ? errbuf : curl_easy_strerror(rc)) + ")";
    default:
      break;
  }
  return std::string("the download failed (") + (*errbuf ? errbuf : curl_easy_strerror(rc)) + ")";
}

Download failure(std::string why) {
  Download d;
  d.error = std::move(why);
  return d;
}

}  // namespace

// One fetch on its own thread. The owner can cancel it at any moment: the
// transfer's wait is woken at once rather than at its next poll.
struct CurlDownloader::Job {
  std::thread thread;

  // False when the job was cancelled before the transfer existed.
  bool attach(CURLM* m) {
    std::lock_guard lock(mutex_);
    multi_ = m;
    return !cancelled_;
  }
  void detach() {
    std::lock_guard lock(mutex_);
    multi_ = nullptr;
  }
  bool cancelled() {
    std::lock_guard lock(mutex_);
    return cancelled_;
  }
  void cancel() {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    if (multi_) curl_multi_wakeup(multi_);
  }

 private:
  std::mutex mutex_;
  CURLM* multi_ = nullptr;
  bool cancelled_ = false;
};

CurlDownloader::CurlDownloader(Post post, long timeoutSeconds, std::size_t maxBytes)
    : post_(std::move(post)), timeoutSeconds_(timeoutSeconds > 0 ? timeoutSeconds : 60), maxBytes_(maxBytes) {}

CurlDownloader::~CurlDownloader() {
  *alive_ = false;
  for (const auto& job : jobs_) job->cancel();
  for (const auto& job : jobs_)
    if (job->thread.joinable()) job->thread.join();
}

void CurlDownloader::OpenURL(const std::string& address, int dataType, DownloadDone done) {
  Job* job = jobs_.emplace_back(std::make_unique<Job>()).get();
  job->thread = std::thread([this, job, address, dataType, done = std::move(done)] {
    Download result = run(address, dataType, job);
    if (job->cancelled()) return;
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
  if (dataType != 1) return failure("data type " + std::to_string(dataType) + " is not supported");
  if (!initialiseCurlOnce()) return failure("the network library could not be started");

  std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
  if (!handle) return failure("the network library could not be started");
  CURL* curl = handle.get();

  const std::string url = wireUrl(address);
  Transfer t;
  t.curl = curl;
  t.maxBytes = maxBytes_;
  char errbuf[CURL_ERROR_SIZE] = {};

  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
  // Nothing a server says may make us read a local file or speak another protocol.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
  // One deadline for the whole fetch: a server that trickles a byte at a time
  // must not hold the update for longer than one that says nothing.
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, timeoutSeconds_);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeoutSeconds_);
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
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);

  CURLM* multi = curl_multi_init();
  if (!multi) return failure("the network library could not be started");
  curl_multi_add_handle(multi, curl);
  CURLcode rc = CURLE_OK;
  bool cancelled = job && !job->attach(multi);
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
    cancelled = job && job->cancelled();
  }
  if (job) job->detach();
  curl_multi_remove_handle(multi, curl);
  curl_multi_cleanup(multi);
  if (cancelled) return failure("the download was cancelled");
  if (rc != CURLE_OK) return failure(describe(rc, t, errbuf, timeoutSeconds_, maxBytes_, url));

  long code = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
  if (code < 200 || code > 299) return failure(statusText(code, t.reason));

  Download d;
  d.ok = true;
  d.bytes = std::move(t.body);
  return d;
}

}  // namespace tv
