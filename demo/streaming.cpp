// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "demo/streaming.h"

#include <algorithm>
#include <chrono>

namespace demo {

namespace {

using Clock = std::chrono::steady_clock;

// Pieces of 40 ms (one frame at 25 fps) keep the pace smooth; whole TS packets
// so that a reader never sees a torn packet at a piece boundary.
std::size_t pieceFor(double bytesPerSecond) {
  // 125000 bytes per second give 5000 bytes in 40 ms, rounded down to 26 packets or 4888 bytes.
  // Rates too low for one packet still send 188.
  const auto n = static_cast<std::size_t>(bytesPerSecond * 0.04);
  return std::max<std::size_t>(188, n / 188 * 188);
}

// When the byte at `offset` is due, counted from the first piece.
Clock::time_point dueAt(Clock::time_point start, std::size_t offset, double bytesPerSecond) {
  // Counting from the start rather than from the previous piece keeps small delays from adding up.
  // At 125000 bytes per second, offset 250000 is due after 2 seconds.
  return start + std::chrono::duration_cast<Clock::duration>(
                     std::chrono::duration<double>(static_cast<double>(offset) / bytesPerSecond));
}

}  // namespace

void serveLiveLoop(httplib::Response& res, Bytes data, double bytesPerSecond, const char* contentType,
                   StopSignal& stop) {
  // An empty file would make the modulo in the provider divide by zero.
  if (data->empty()) {
    res.status = 404;
    return;
  }
  // The provider lambda is not mutable, so the start time sits behind a pointer it can write
  // through. It is set at the first piece, not here, so time spent before sending doesn't count.
  auto start = std::make_shared<Clock::time_point>();
  const std::size_t piece = pieceFor(bytesPerSecond);
  // Chunked, as the loop has no length to announce. It ends only when the provider returns false.
  // The lambda holds stop by reference, so the StopSignal must outlive the response.
  res.set_chunked_content_provider(
      contentType, [data, bytesPerSecond, start, piece, &stop](std::size_t offset, httplib::DataSink& sink) {
        if (offset == 0) *start = Clock::now();
        if (!stop.sleepUntil(dueAt(*start, offset, bytesPerSecond))) return false;
        // The offset keeps growing over all rounds. With 1000 bytes of data and pieces of 376,
        // offset 752 sends the last 248, and offset 1000 starts again at 0.
        const std::size_t at = offset % data->size();
        const std::size_t n = std::min(piece, data->size() - at);
        return sink.write(data->data() + at, n);  // false once the client is gone
      });
}

void serveWhole(httplib::Response& res, Bytes data, double bytesPerSecond, const char* contentType, StopSignal& stop) {
  if (bytesPerSecond <= 0) {
    res.set_content(*data, contentType);
    return;
  }
  auto start = std::make_shared<Clock::time_point>();
  const std::size_t piece = pieceFor(bytesPerSecond);
  res.set_content_provider(
      data->size(), contentType,
      [data, bytesPerSecond, start, piece, &stop](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        if (offset == 0) *start = Clock::now();
        if (!stop.sleepUntil(dueAt(*start, offset, bytesPerSecond))) return false;
        // length is what remains of the body, so the last piece is cut to fit.
        return sink.write(data->data() + offset, std::min(piece, length));
      });
}

void serveTrickle(httplib::Response& res, Bytes data, std::size_t piece, std::chrono::milliseconds gap,
                  const char* contentType, StopSignal& stop) {
  res.set_content_provider(data->size(), contentType,
                           [data, piece, gap, &stop](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                             // The first piece goes out at once. Later gaps run from the moment of
                             // the call, so a slow client stretches the whole reply.
                             if (offset > 0 && !stop.sleepUntil(Clock::now() + gap)) return false;
                             return sink.write(data->data() + offset, std::min(piece, length));
                           });
}

void serveCutOff(httplib::Response& res, Bytes data, const char* contentType) {
  res.set_content_provider(data->size(), contentType, [data](std::size_t offset, std::size_t, httplib::DataSink& sink) {
    // The full size is announced but only half is sent: 4 bytes of 9. With 0 or 1 bytes, half is 0
    // and no body is sent.
    const std::size_t half = data->size() / 2;
    if (offset >= half || half == 0) return false;  // drops the connection
    return sink.write(data->data() + offset, half - offset);
  });
}

}  // namespace demo
