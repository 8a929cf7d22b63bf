// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/video/picture_path.h"

#include <algorithm>
#include <array>
#include <string>

#include "support/text/ascii.h"

namespace tv {

namespace {

// Mesa's software rasterizers, and the generic names a driver without
// hardware behind it reports.
constexpr std::array kSoftware = {"llvmpipe", "softpipe", "software", "swrast", "swiftshader", "lavapipe"};

bool software(std::string_view renderer) {
  const std::string lower = lowered(renderer);
  return std::any_of(kSoftware.begin(), kSoftware.end(),
                     [&](const char* name) { return lower.find(name) != std::string::npos; });
}

}  // namespace

PicturePath choosePicturePath(std::string_view renderer, std::string_view forced) {
  if (renderer.empty()) return PicturePath::Cpu;  // no context: nothing to force either
  if (forced == "gpu") return PicturePath::Gpu;
  if (forced == "cpu") return PicturePath::Cpu;
  return software(renderer) ? PicturePath::Cpu : PicturePath::Gpu;
}

}  // namespace tv
