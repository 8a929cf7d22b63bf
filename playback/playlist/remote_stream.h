// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// A stream of bytes read from a server by our own HTTP client, and the
// interface that opens one. The client follows redirects itself and applies
// the stream scheme rule to each. Qt-free.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "playback/playlist/stream_scheme.h"

namespace tv {

// Ends every wait of the streams that watch it, from any thread, within
// milliseconds. Once cancelled it stays so.
class Cancellation {
 public:
  void cancel();
  bool cancelled() const;

  // `wake` is called (under a lock) when cancel() comes, or at once when it
  // came already; the returned id removes it again. Any thread.
  int watch(std::function<void()> wake);
  void unwatch(int id);

 private:
  mutable std::mutex mutex_;
  std::atomic<bool> cancelled_{false};  // read without the lock: readers ask at every step
  int nextId_ = 0;
  std::vector<std::pair<int, std::function<void()>>> wakes_;
};

// Why a stream could not be opened or read, as our own HTTP client knows
// it. Typed, so that the player names the cause without reading words back;
// the status has the words.
enum class StreamFault : std::uint8_t {
  None,
  Stopped,            // the cancellation came first
  NoNetwork,          // the network library could not be started
  BadAddress,         // not an http:// or https:// address the client can ask for
  UnknownHost,        // the host name does not resolve
  ConnectionRefused,  // nothing listens at that host and port
  NoAnswer,           // no answer within the time-out, or the connection closed unanswered
  HttpStatus,         // an answer that gives no stream (404; a redirect that says not where): `status`
  RedirectLoop,       // a redirect back to an address already asked for
  TooManyRedirects,   // more redirects than the client follows
  RedirectRefused,    // a redirect the stream scheme rule refuses: `refusal` says why
  HeadersTooLarge,    // an answer whose headers are too large to take in
  BadLength,          // a Content-Length that is no length
  Broken,             // the body stopped before its end: cut off, or the connection broke
  WrongPart,          // a seek's range request answered with another part of the body
  Other,              // anything else the transfer or a seek failed with
};

struct StreamError {
  StreamFault fault = StreamFault::None;
  int status = 0;                   // HttpStatus: the answer's code
  Refusal refusal = Refusal::None;  // RedirectRefused: the rule's reason
  explicit operator bool() const { return fault != StreamFault::None; }
};

class RemoteStream {
 public:
  virtual ~RemoteStream() = default;

  // The address the bytes come from, after redirects.
  virtual const std::string& address() const = 0;
  // The body's length when the server said it.
  virtual std::optional<std::uint64_t> size() const = 0;
  // Blocks until at least one byte, the end or a failure: the number of
  // bytes copied, 0 at the end, -1 on failure or cancellation (error() says why).
  virtual std::ptrdiff_t read(char* buffer, std::size_t length) = 0;
  // Blocks until `length` bytes are buffered or the body ended, and returns
  // what is buffered from the read position on, without consuming it.
  virtual std::string_view peek(std::size_t length) = 0;
  // True when peek() has seen the whole body.
  virtual bool ended() const = 0;
  // Goes on from byte `offset` of the body (a new request with a range).
  virtual bool seek(std::uint64_t offset) = 0;
  // The last failure; none while nothing failed.
  virtual StreamError error() const = 0;
  // The bytes of media between two metadata blocks when the server
  // interleaves them (an Icecast or Shoutcast station asked for its titles).
  virtual std::optional<std::uint64_t> icyMetaInterval() const { return std::nullopt; }
};

struct OpenedStream {
  std::unique_ptr<RemoteStream> stream;  // set when the server answered 2xx
  std::string redirect;                  // or: a redirect to an address our client does not read (mms://), vetted
  StreamError error;                     // or: why not
};

class StreamOpener {
 public:
  virtual ~StreamOpener() = default;
  // Requests an http:// or https:// address and waits for the answer's
  // headers. Blocks (any thread); returns at once after `cancel` fires.
  virtual OpenedStream open(const std::string& address, std::shared_ptr<Cancellation> cancel) = 0;
};

}  // namespace tv
