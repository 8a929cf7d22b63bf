// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The one entry point of libtelvane-net.so, shared by the module, which links
// libcurl, and the loader in the executable, which does not. The module is
// opened by the first download or stream, so that libcurl and its two dozen
// libraries load after the window's first paint. Both sides are built from
// this tree by one compiler, so C++ types may cross.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "model/downloader.h"
#include "playback/playlist/remote_stream.h"

namespace tv {

struct NetModule {
  // CurlDownloader::fetch, interrupted within milliseconds by `cancel` (may
  // be null). Blocks; any thread.
  Download (*fetch)(const std::string& address, int dataType, long timeoutSeconds, std::size_t maxBytes,
                    Cancellation* cancel);
  // CurlStreamOpener::open.
  OpenedStream (*openStream)(const std::string& address, std::shared_ptr<Cancellation> cancel,
                             long connectTimeoutSeconds);
};

extern "C" {
using TelvaneNetModuleFn = const tv::NetModule* (*)();
}

inline constexpr char kTelvaneNetModuleSymbol[] = "telvane_net_module";
inline constexpr char kTelvaneNetLibraryName[] = "libtelvane-net.so";
// What the downloader says when the module or libcurl cannot be had (the
// stream reader reports StreamFault::NoNetwork).
inline constexpr char kNetUnavailable[] = "the network library could not be started";

}  // namespace tv
