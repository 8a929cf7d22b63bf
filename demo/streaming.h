// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Sending the sample streams: whole, paced in real time, or as an endless
// live loop. All run on the HTTP server's worker threads and end when the
// client goes away or the StopSignal fires (which must outlive the server).
#pragma once

#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>

#include "demo/stop_signal.h"

namespace demo {

using Bytes = std::shared_ptr<const std::string>;

// The file repeated forever at bytesPerSecond, chunked, with no length: what a
// live channel looks like to the player.
void serveLiveLoop(httplib::Response& res, Bytes data, double bytesPerSecond, const char* contentType,
                   StopSignal& stop);

// The file once with its length; paced at bytesPerSecond when that is > 0,
// otherwise as fast as the client takes it.
void serveWhole(httplib::Response& res, Bytes data, double bytesPerSecond, const char* contentType, StopSignal& stop);

// Sends data in pieces of `piece` bytes with `gap` between them, with its
// length announced: a slow but steady download.
void serveTrickle(httplib::Response& res, Bytes data, std::size_t piece, std::chrono::milliseconds gap,
                  const char* contentType, StopSignal& stop);

// Announces the whole length, sends the first half, then drops the connection.
void serveCutOff(httplib::Response& res, Bytes data, const char* contentType);

}  // namespace demo
