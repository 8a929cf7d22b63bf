// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// An HLS or DASH channel as one MPEG-TS stream for the video library: the
// manifest is read by libavformat, every address it names is fetched through
// VettedIo, the variant that fits the picture is chosen (variant_choice.h),
// and its packets are remuxed, not decoded, into MPEG-TS as the library reads.
// Nothing is read ahead of the reader beyond one packet's worth, and the
// reader is not given media more than a bound ahead of the clock, so a server
// that sends faster than real time cannot grow memory here or in the reader.
//
// Threads: open on any thread; then one thread at a time reads the stream.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "playback/playlist/manifest_sniff.h"
#include "playback/playlist/remote_stream.h"
#include "playback/session/causes.h"

namespace tv {

struct AdaptiveSource {
  std::unique_ptr<RemoteStream> stream;  // MPEG-TS, when it opened
  Failure failure;                       // or why not
  // On demand (the playlist is complete): its length, the sum of its
  // segments' durations; 0 for a live stream.
  std::int64_t lengthMs = 0;
  // Where in that length the stream's first media lies: the start of the
  // segment that holds the place asked for; 0 from the start.
  std::int64_t startMs = 0;
  // A place inside the length can be opened: MPEG-TS and packed-audio
  // segments, not fragmented MP4 (which then plays through from the start).
  bool seekable = false;
};

// Reads the manifest in `manifest` (its body, nothing consumed) at its
// address and opens the variant that fits `pictureHeight` (device pixels,
// read again while it plays; 0 when not known). A seekable stream on demand
// starts at `startMs` into its length (a live one at its live edge, whatever
// is asked).
// Blocks until the first segments are in or it failed; returns at once after
// `cancel` fires.
AdaptiveSource openAdaptive(ManifestKind kind, std::unique_ptr<RemoteStream> manifest, StreamOpener& opener,
                            const std::shared_ptr<Cancellation>& cancel,
                            std::shared_ptr<const std::atomic<int>> pictureHeight, std::int64_t startMs = 0);

}  // namespace tv
