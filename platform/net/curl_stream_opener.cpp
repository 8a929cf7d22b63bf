// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "platform/net/curl_stream.h"
#include "platform/net/net_loader.h"

namespace tv {

OpenedStream CurlStreamOpener::open(const std::string& address, std::shared_ptr<Cancellation> cancel) {
  if (const NetModule* net = netModule()) return net->openStream(address, std::move(cancel), timeoutSeconds_);
  OpenedStream out;
  out.error = {StreamFault::NoNetwork};
  return out;
}

}  // namespace tv
