// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/source/source_module.h"

extern "C" __attribute__((visibility("default"))) const tv::SourceModule* telvane_source_module() {
  static const tv::SourceModule module{.openAdaptive = &tv::openAdaptive};
  return &module;
}
