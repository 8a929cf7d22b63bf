// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The channel server's paths, as the demo serves them.
#pragma once

#include <httplib.h>

#include <string>
#include <vector>

#include "demo/catalogue.h"
#include "demo/options.h"
#include "demo/request_log.h"
#include "demo/stop_signal.h"
#include "demo/streaming.h"

namespace demo {

struct Site {
  Options options;
  int port = 0;  // the bound port, for the addresses in the playlists
  std::vector<Channel> channels;
  Bytes list;  // the bytes of /tesmo/list.txt for the list modes that send some
  RequestLog* log = nullptr;
  StopSignal* stop = nullptr;
};

// The bytes /tesmo/list.txt sends in the options' mode: the --list file or
// the catalogue's names; 50 MB of names for "huge"; binary junk for "junk".
// Returns false with error set when the --list file cannot be read.
bool prepareList(Site& site, std::string& error);

// Answers one request (any method) and logs it before any body is sent, so
// the log shows a stream as soon as it starts. Server worker thread.
void serve(Site& site, const httplib::Request& req, httplib::Response& res);

// Percent-encodes every byte but the unreserved ones (A-Z a-z 0-9 - . _ ~):
// a file name made safe as one path segment.
std::string encodePathSegment(const std::string& s);

}  // namespace demo
