// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "platform/net/curl_room.h"

#include <charconv>
#include <cstring>
#include <mutex>

#include "support/text/ascii.h"

namespace tv::curl {

namespace {

// libcurl calls this for each header line of every answer in a transfer, so redirects and interim
// answers pass through here too. Returning anything but size * count makes libcurl abort with
// CURLE_WRITE_ERROR.
std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto* s = static_cast<StatusLine*>(user);
  std::string_view line(data, size * count);
  s->bytes += line.size();
  if (s->bytes > s->maxBytes) {
    s->tooLarge = true;
    return 0;  // ends the transfer
  }
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  if (line.starts_with("HTTP/")) {
    // A new answer (after a 100 Continue, say).
    const std::size_t total = s->bytes;
    s->reset();
    // The total is put back after the reset, so a chain of answers counts against one limit
    // instead of starting afresh with each.
    s->bytes = total;
    const std::size_t code = line.find(' ');
    if (code == std::string_view::npos) return size * count;
    // For "HTTP/1.1 404 Not Found" the first space is at 8, the number read from 9 is 404, and the
    // next space at 12 leaves "Not Found". A line without a readable number gives 0.
    s->code = static_cast<long>(leadingNumber(line.substr(code + 1)).value_or(0));
    const std::size_t reason = line.find(' ', code + 1);
    if (reason != std::string_view::npos) s->reason = std::string(line.substr(reason + 1));
  } else if (line.empty() && s->code >= 200) {
    // The blank line that closes a 1xx answer does not count, because the real answer's headers
    // are still to come.
    s->headersDone = true;
  }
  return size * count;
}

// "host:port" (or just the host) of the address libcurl was last working on,
// which after a redirect is not the caller's.
std::string hostAndPort(CURL* curl, std::string_view fallbackUrl, bool withPort = true) {
  char* effective = nullptr;
  curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effective);
  // Copied, because the effective address is memory that belongs to the handle.
  const std::string url = effective ? effective : std::string(fallbackUrl);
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
  // The flag lets schemes libcurl does not support parse as well; those are the ones the caller
  // wants to name.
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
  // With no redirect the address is the caller's own, so a web scheme here puts the fault on the
  // answer.
  if (web) return "the server's answer was not understood";
  return "only http:// and https:// addresses can be downloaded";
}

// Gives the system's reason ready to append, such as " (connection refused)", or an empty string
// when libcurl recorded no system error.
std::string osReason(CURL* curl) {
  long err = 0;
  curl_easy_getinfo(curl, CURLINFO_OS_ERRNO, &err);
  if (err == 0) return {};
  std::string text = std::strerror(static_cast<int>(err));
  if (!text.empty()) text[0] = toLower(text[0]);
  return " (" + text + ")";
}

// errbuf must not be null; an empty one means libcurl left no details, and the code's general text
// is used.
std::string libcurlWords(CURLcode rc, const char* errbuf) { return *errbuf ? errbuf : curl_easy_strerror(rc); }

}  // namespace

// Downloads on several threads may arrive here together: one runs the initialisation and the
// others wait for it. The result is kept, so a failure is not retried.
bool ready() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  return ok;
}

// Reads digits up to the first other character, so "200 OK" gives 200. No digits, a minus sign or
// a value beyond 64 bits gives nullopt.
std::optional<std::uint64_t> leadingNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{}) return std::nullopt;
  return value;
}

// Looks at the last answer of a redirect chain (-1) and takes the first header of that name. The
// view points into memory held by the handle, so copy it before the next lookup or cleanup.
std::optional<std::string_view> header(CURL* curl, const char* name) {
  curl_header* found = nullptr;
  if (curl_easy_header(curl, name, 0, CURLH_HEADER, -1, &found) != CURLHE_OK || !found) return std::nullopt;
  return std::string_view(found->value);
}

// libcurl keeps the raw pointer, so this object must stay in place until the transfer is over.
void StatusLine::watch(CURL* curl) {
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
}

std::string statusText(long code, std::string_view reason) {
  std::string text = "the server answered " + std::to_string(code);
  if (!reason.empty()) text += " " + std::string(reason);
  return text;
}

// Call this while the easy handle is still alive: several cases ask it for the address, the status
// code or the system error.
std::string describe(CURLcode rc, const Failed& f) {
  const std::string fallback = "the download failed (" + libcurlWords(rc, f.errbuf) + ")";
  switch (rc) {
    case CURLE_HTTP_RETURNED_ERROR: {
      long code = 0;
      curl_easy_getinfo(f.curl, CURLINFO_RESPONSE_CODE, &code);
      return statusText(code, f.status.reason);
    }
    case CURLE_UNSUPPORTED_PROTOCOL:
      return unsupportedProtocol(f.curl);
    case CURLE_URL_MALFORMAT:
      return "the address is not a valid web address";
    case CURLE_COULDNT_RESOLVE_PROXY:
      return "could not find the proxy server";
    case CURLE_COULDNT_RESOLVE_HOST:
      return "could not find the server " + hostAndPort(f.curl, f.url, false);
    case CURLE_COULDNT_CONNECT:
      return "could not connect to " + hostAndPort(f.curl, f.url) + osReason(f.curl);
    case CURLE_OPERATION_TIMEDOUT: {
      const std::string seconds = std::to_string(f.timeoutSeconds) + (f.timeoutSeconds == 1 ? " second" : " seconds");
      curl_off_t connected = 0;
      // The connect time stays 0 until a connection is made, which tells a slow document from a
      // server that was never reached.
      curl_easy_getinfo(f.curl, CURLINFO_CONNECT_TIME_T, &connected);
      if (connected > 0) return "the document did not arrive within " + seconds;
      return "could not connect to " + hostAndPort(f.curl, f.url) + " within " + seconds;
    }
    case CURLE_TOO_MANY_REDIRECTS:
      return "too many redirects (more than " + std::to_string(kMaxRedirects) + ")";
    case CURLE_PARTIAL_FILE:
      return "the download was cut off";
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
      return "the connection broke during the download" + osReason(f.curl);
    case CURLE_GOT_NOTHING:
      return "the server closed the connection without answering";
    case CURLE_WEIRD_SERVER_REPLY:
      return "the server's answer was not understood";
    case CURLE_WRITE_ERROR:
      // A write error comes from a callback that refused data; only the size limit gets its own
      // wording. The shift turns bytes into whole MiB, so 67108864 reads as 64.
      if (f.tooLarge) return "the document is larger than " + std::to_string(f.maxBytes >> 20) + " MiB";
      return fallback;
    case CURLE_BAD_CONTENT_ENCODING:
      return "the server sent the document compressed in a way that could not be read";
    case CURLE_OUT_OF_MEMORY:
      return "out of memory";
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
      return "a secure connection could not be made (" + libcurlWords(rc, f.errbuf) + ")";
    default:
      return fallback;
  }
}

}  // namespace tv::curl
