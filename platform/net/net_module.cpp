// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "platform/net/net_module.h"

#include "platform/net/curl_room.h"

extern "C" __attribute__((visibility("default"))) const tv::NetModule* telvane_net_module() {
  static constexpr tv::NetModule module{tv::curl::fetch, tv::curl::openStream};
  return &module;
}
