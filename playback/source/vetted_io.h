// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The only way libavformat's manifest readers reach the network: every
// address they open (variants, renditions, segments, init maps, keys, manifest
// reloads) passes the stream scheme rule and is fetched by our own client,
// whose redirects pass it too. Nothing else is opened: the library's own
// protocols stay closed. AES-128 segments are decrypted here, over the vetted
// stream. Each fetch is bounded (source_bounds.h).
//
// Threads: used by the one thread that reads the stream it serves.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "playback/playlist/manifest_sniff.h"
#include "playback/playlist/remote_stream.h"
#include "playback/playlist/stream_scheme.h"
#include "playback/session/causes.h"
#include "playback/source/segment_deadline.h"

struct AVFormatContext;
struct AVIOContext;
struct AVDictionary;

namespace tv {

// The cause a refused address is shown with, by the trust rule's reason.
Cause refusalCause(Refusal refusal);

class VettedIo {
 public:
  VettedIo(StreamOpener& opener, std::shared_ptr<Cancellation> cancel);

  // Makes `context` open every nested address through this object and stop
  // when the cancellation fires. `context->opaque` is taken.
  void attach(AVFormatContext* context);

  // A reading context over a stream already open (the first manifest), after
  // the manifest checks; null with failure() set when they fail.
  AVIOContext* wrapManifest(std::unique_ptr<RemoteStream> stream, ManifestKind kind);
  // The manifest checks on a fetched body: size, entries, protection.
  bool checkManifest(RemoteStream& stream, ManifestKind kind);
  // A reading context over text made here (a playlist written for a DASH manifest).
  AVIOContext* wrapText(std::string text);
  static void close(AVIOContext* pb);

  // Addresses under `prefix` are answered by `serve` (text made here), never
  // fetched; an address it has no answer for fails.
  void serveMade(std::string prefix, std::function<std::optional<std::string>(const std::string&)> serve);
  // A manifest's whole body, fetched through the vetted opener and checked
  // like every manifest; nothing when it failed (failure() says why).
  std::optional<std::string> fetchManifest(const std::string& address, ManifestKind kind);
  // Bytes [first, first + length) of a file (a media file's index), within
  // the manifest bound: one request, from its start when the range lies near
  // it, else with a range. Nothing when it failed or came short.
  std::optional<std::string> fetchRange(const std::string& address, std::uint64_t first, std::uint64_t length);

  bool cancelled() const { return cancel_->cancelled(); }
  // The first thing refused or failed, typed; Cause::None while all went well.
  const Failure& failure() const { return failure_; }
  // Bits per second the recent fetches came at; 0 before any.
  std::int64_t throughput() const;
  // Asked as each media segment comes in (not a manifest, key or init map);
  // true ends it at once, counted in the throughput as far as it came, and
  // the segment reader goes on with its next one.
  void judgeSegments(std::function<bool(const SegmentProgress&)> tooLate);

 private:
  static int onOpen(AVFormatContext* s, AVIOContext** pb, const char* url, int flags, AVDictionary** options);
  static int onClose(AVFormatContext* s, AVIOContext* pb);
  static int onInterrupt(void* self);
  int open(AVIOContext** pb, const std::string& url, AVDictionary** options);
  void waitForReload(const std::string& url);
  void fail(Failure failure);
  void sample(std::uint64_t bytes, std::int64_t busyNs);

  StreamOpener& opener_;
  std::shared_ptr<Cancellation> cancel_;
  Failure failure_;
  std::map<std::string, std::chrono::steady_clock::time_point> manifestFetched_;
  std::string madePrefix_;
  std::function<std::optional<std::string>(const std::string&)> serveMade_;
  std::atomic<std::int64_t> throughput_{0};
  std::function<bool(const SegmentProgress&)> tooLate_;
  friend class VettedInput;
};

}  // namespace tv
