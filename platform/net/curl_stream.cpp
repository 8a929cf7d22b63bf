// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The player's stream reader over libcurl.
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "platform/net/curl_room.h"
#include "playback/playlist/stream_scheme.h"
#include "support/text/ascii.h"
#include "support/wire/wire_url.h"

namespace tv {

namespace {

// Far above any real answer's headers; a server that sends more wants memory.
constexpr std::size_t kMaxHeaderBytes = 256 * 1024;
constexpr int kPollMs = 1000;  // a cancellation wakes the poll at once anyway

// `target` (a Location's value, maybe relative) against `base`; empty when
// there is none or it cannot be read as an address.
std::string resolve(const std::string& base, const std::string& target) {
  if (target.empty()) return {};
  // An address with a scheme stands as it is: the scheme rule judges it, and
  // libcurl would refuse many that the rule must name (v4l2://, file:relative).
  const std::size_t colon = target.find(':');
  if (colon != std::string::npos && colon > 0 && isAlpha(target[0]) &&
      std::all_of(target.begin(), target.begin() + static_cast<std::ptrdiff_t>(colon),
                  [](char c) { return isAlnum(c) || c == '+' || c == '-' || c == '.'; }))
    return target;
  CURLU* u = curl_url();
  if (!u) return {};
  std::string out;
  char* full = nullptr;
  if (curl_url_set(u, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK &&
      curl_url_set(u, CURLUPART_URL, target.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
      curl_url_get(u, CURLUPART_URL, &full, 0) == CURLUE_OK)
    out = full;
  curl_free(full);
  curl_url_cleanup(u);
  return out;
}

// What a transfer that ended with `rc` tells the player.
StreamError failureOf(CURLcode rc, CURL* easy, const char* errbuf) {
  switch (rc) {
    case CURLE_HTTP_RETURNED_ERROR: {
      long code = 0;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
      return {StreamFault::HttpStatus, static_cast<int>(code)};
    }
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      return {StreamFault::BadAddress};
    case CURLE_COULDNT_RESOLVE_HOST:
      return {StreamFault::UnknownHost};
    case CURLE_COULDNT_CONNECT:
      return {StreamFault::ConnectionRefused};
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_GOT_NOTHING:
      return {StreamFault::NoAnswer};
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
      return {StreamFault::Broken};
    case CURLE_WEIRD_SERVER_REPLY:
      // libcurl refuses a negative Content-Length before the header reaches us.
      return {std::strstr(errbuf, "Content-Length") ? StreamFault::BadLength : StreamFault::Other};
    case CURLE_OUT_OF_MEMORY:
      // What libcurl answers to one header line beyond its own limit.
      return {StreamFault::HeadersTooLarge};
    default:
      return {StreamFault::Other};
  }
}

class CurlStream final : public RemoteStream {
 public:
  CurlStream(std::shared_ptr<Cancellation> cancel, long timeoutSeconds)
      : cancel_(std::move(cancel)), timeoutSeconds_(timeoutSeconds) {
    multi_ = curl_multi_init();
    easy_ = curl_easy_init();
    watch_ = cancel_->watch([this] {
      if (multi_) curl_multi_wakeup(multi_);
    });
  }

  ~CurlStream() override {
    cancel_->unwatch(watch_);
    detach();
    if (easy_) curl_easy_cleanup(easy_);
    if (multi_) curl_multi_cleanup(multi_);
    curl_slist_free_all(icyRequest_);
  }

  // Requests `url` from byte `offset` and follows redirects until a final
  // answer's headers; true when its body can be read.
  bool start(std::string url, std::uint64_t offset, std::string& redirect, StreamError& error) {
    if (!multi_ || !easy_ || !curl::ready()) {
      error = {StreamFault::NoNetwork};
      return false;
    }
    std::vector<std::string> asked;
    for (int hops = 0;; ++hops) {
      // Only the final answer's body is the stream: what a redirect carried
      // (an HTML note, or anything a server puts there) is dropped.
      buffer_.clear();
      pos_ = 0;
      if (!request(url, offset)) {
        error = error_;
        return false;
      }
      asked.push_back(wire_);
      if (status_.code >= 400) {
        // libcurl stops such an answer only after its headers.
        error = {StreamFault::HttpStatus, static_cast<int>(status_.code)};
        return false;
      }
      if (status_.code < 300) break;
      // From the Location header itself: libcurl works out its redirect URL
      // only once it has gone past the headers, which a transfer stopped
      // right after them has not.
      const std::string next = resolve(wire_, location_);
      detach();
      if (next.empty()) {
        error = {StreamFault::HttpStatus, static_cast<int>(status_.code)};  // a redirect that says not where
        return false;
      }
      if (std::find(asked.begin(), asked.end(), next) != asked.end()) {
        error = {StreamFault::RedirectLoop};
        return false;
      }
      if (hops >= curl::kMaxRedirects) {
        error = {StreamFault::TooManyRedirects};
        return false;
      }
      const StreamAddress vetted = vetServerAddress(next);
      if (vetted.route == StreamRoute::Refused) {
        error = {StreamFault::RedirectRefused, 0, vetted.refusal};
        return false;
      }
      if (vetted.route == StreamRoute::Player) {
        redirect = vetted.address;
        return false;
      }
      url = vetted.address;
    }
    address_ = url;
    return true;
  }

  const std::string& address() const override { return address_; }
  std::optional<std::uint64_t> size() const override { return size_; }
  std::optional<std::uint64_t> icyMetaInterval() const override { return icyMetaInterval_; }
  bool ended() const override { return done_; }
  StreamError error() const override { return error_; }

  std::string_view peek(std::size_t length) override {
    while (buffer_.size() - pos_ < length && pump()) {
    }
    return std::string_view(buffer_).substr(pos_, length);
  }

  std::ptrdiff_t read(char* out, std::size_t length) override {
    while (pos_ == buffer_.size() && pump()) {
    }
    if (cancel_->cancelled()) {
      error_ = {StreamFault::Stopped};
      return -1;
    }
    if (pos_ < buffer_.size()) {
      const std::size_t n = std::min(length, buffer_.size() - pos_);
      std::memcpy(out, buffer_.data() + pos_, n);
      pos_ += n;
      position_ += n;
      if (pos_ == buffer_.size()) {
        buffer_.clear();
        pos_ = 0;
      }
      return static_cast<std::ptrdiff_t>(n);
    }
    if (result_ != CURLE_OK) {
      error_ = failureOf(result_, easy_, errbuf_);
      return -1;
    }
    return 0;
  }

  bool seek(std::uint64_t offset) override {
    if (offset >= position_ && offset - position_ <= buffer_.size() - pos_) {
      pos_ += static_cast<std::size_t>(offset - position_);
      position_ = offset;
      return true;
    }
    std::string redirect;
    StreamError error;
    if (!start(address_, offset, redirect, error)) {
      error_ = error ? error : StreamError{StreamFault::Other};  // a redirect to mms:// is no part of this body
      return false;
    }
    position_ = offset;
    if (status_.code == 206) {
      if (rangeStart_ == offset) return true;
      error_ = {StreamFault::WrongPart};
      return false;
    }
    // The server ignored the range and sends the body from its start.
    position_ = 0;
    char skip[16384];
    while (position_ < offset) {
      const std::ptrdiff_t n = read(skip, std::min<std::uint64_t>(sizeof skip, offset - position_));
      if (n <= 0) return false;
    }
    return true;
  }

 private:
  // One request, run until its headers are in (or it failed).
  bool request(const std::string& url, std::uint64_t offset) {
    detach();
    curl_easy_reset(easy_);
    status_.reset();
    done_ = false;
    result_ = CURLE_OK;
    error_ = {};
    wire_ = wireUrl(url);
    curl_easy_setopt(easy_, CURLOPT_URL, wire_.c_str());
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy_, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT, timeoutSeconds_);
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_USERAGENT, "Telvane/1.0");
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errbuf_);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlStream::onBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    status_.watch(easy_);
    // A radio station then sends its titles between blocks of sound (icy-metaint).
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, icyRequest_);
    // A plain range, not libcurl's resume: a server that ignores it and sends
    // the whole body is handled by the caller, not taken for an error.
    range_ = std::to_string(offset) + "-";
    if (offset > 0) curl_easy_setopt(easy_, CURLOPT_RANGE, range_.c_str());
    errbuf_[0] = '\0';
    if (curl_multi_add_handle(multi_, easy_) != CURLM_OK) {
      error_ = {StreamFault::NoNetwork};
      return false;
    }
    attached_ = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds_);
    while (!status_.headersDone && pump()) {
      if (std::chrono::steady_clock::now() > deadline) {
        error_ = {StreamFault::NoAnswer};
        return false;
      }
    }
    if (cancel_->cancelled()) {
      error_ = {StreamFault::Stopped};
      return false;
    }
    if (status_.tooLarge) {
      error_ = {StreamFault::HeadersTooLarge};
      return false;
    }
    if (!status_.headersDone) {
      error_ = failureOf(result_ != CURLE_OK ? result_ : CURLE_GOT_NOTHING, easy_, errbuf_);
      return false;
    }
    return takeHeaders();
  }

  // One round of the transfer; false once it ended or was cancelled.
  bool pump() {
    if (done_ || cancel_->cancelled()) return false;
    int running = 0;
    curl_multi_perform(multi_, &running);
    int queued = 0;
    while (CURLMsg* m = curl_multi_info_read(multi_, &queued)) {
      if (m->msg != CURLMSG_DONE) continue;
      done_ = true;
      result_ = m->data.result;
    }
    if (done_) return false;
    curl_multi_poll(multi_, nullptr, 0, kPollMs, nullptr);
    return !cancel_->cancelled();
  }

  void detach() {
    if (attached_) curl_multi_remove_handle(multi_, easy_);
    attached_ = false;
  }

  static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto* s = static_cast<CurlStream*>(self);
    if (s->cancel_->cancelled()) return 0;
    // A redirect's own body is never part of the stream.
    if (s->status_.code < 200 || s->status_.code >= 300) return size * count;
    s->buffer_.append(data, size * count);
    return size * count;
  }

  // The final answer's headers, through libcurl's own parser. False, with
  // error_ set, when they leave the body's end unknowable.
  bool takeHeaders() {
    location_ = std::string(curl::header(easy_, "Location").value_or(""));
    icyMetaInterval_.reset();
    if (const auto icy = curl::header(easy_, "icy-metaint")) icyMetaInterval_ = curl::leadingNumber(*icy);
    rangeStart_.reset();
    if (const auto range = curl::header(easy_, "Content-Range")) {
      // "bytes 100-199/5000": where the part starts, and the whole body's size.
      const std::size_t unit = range->find("bytes");
      if (unit != std::string_view::npos) rangeStart_ = curl::leadingNumber(range->substr(unit + 5));
      const std::size_t slash = range->rfind('/');
      if (slash != std::string_view::npos) size_ = curl::leadingNumber(range->substr(slash + 1));
    }
    // A transfer coding overrides any Content-Length beside it (libcurl then
    // forgets the length).
    const bool transferCoded = curl::header(easy_, "Transfer-Encoding").has_value();
    std::optional<std::uint64_t> length;
    if (const auto raw = curl::header(easy_, "Content-Length")) {
      curl_off_t parsed = -1;
      curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &parsed);
      // A length that is no number (negative, say) or past libcurl's range
      // leaves the body's end unknowable.
      const bool digits =
          !raw->empty() && std::all_of(raw->begin(), raw->end(), [](char c) { return c >= '0' && c <= '9'; });
      if (!digits || (parsed < 0 && !transferCoded)) {
        error_ = {StreamFault::BadLength};
        return false;
      }
      if (parsed >= 0) length = static_cast<std::uint64_t>(parsed);
    }
    if (status_.code == 200) size_ = transferCoded ? std::nullopt : length;
    return true;
  }

  std::shared_ptr<Cancellation> cancel_;
  long timeoutSeconds_;
  int watch_ = 0;
  CURLM* multi_ = nullptr;
  CURL* easy_ = nullptr;
  bool attached_ = false;
  std::string wire_, range_;
  char errbuf_[CURL_ERROR_SIZE] = {};

  std::string address_;
  curl::StatusLine status_{kMaxHeaderBytes};
  std::string location_;  // the answer's Location header, as sent
  bool done_ = false;
  CURLcode result_ = CURLE_OK;
  std::optional<std::uint64_t> size_, rangeStart_, icyMetaInterval_;
  curl_slist* icyRequest_ = curl_slist_append(nullptr, "Icy-MetaData: 1");
  std::string buffer_;  // received, not yet read from pos_ on
  std::size_t pos_ = 0;
  std::uint64_t position_ = 0;  // the body offset of buffer_[pos_]
  StreamError error_;
};

}  // namespace

namespace curl {

OpenedStream openStream(const std::string& address, std::shared_ptr<Cancellation> cancel, long timeoutSeconds) {
  auto stream = std::make_unique<CurlStream>(std::move(cancel), timeoutSeconds);
  OpenedStream out;
  if (stream->start(address, 0, out.redirect, out.error)) out.stream = std::move(stream);
  return out;
}

}  // namespace curl

}  // namespace tv
