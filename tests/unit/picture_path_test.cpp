// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/video/picture_path.h"

#include <gtest/gtest.h>

namespace {

using tv::PicturePath;

// Checks which path is chosen for drawing pictures from two strings, the renderer's name and an
// override. Each row of the table goes through choosePicturePath once, and a mismatch prints both
// strings, so a new renderer is covered by adding a row.
struct PathCase {
  const char* renderer;
  const char* forced;
  PicturePath want;
};

TEST(PicturePath, HardwareRenderersTakeTheGpuSoftwareOnesAndNoneTheCpu) {
  // An override other than "gpu" or "cpu" counts as none: "yes" beside llvmpipe still gives Cpu,
  // the same as "" does.
  const PathCase cases[] = {
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "", PicturePath::Gpu},
      {"NVIDIA GeForce GTX 1650/PCIe/SSE2", "", PicturePath::Gpu},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", "", PicturePath::Gpu},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", "", PicturePath::Cpu},
      {"softpipe", "", PicturePath::Cpu},
      {"Software Rasterizer", "", PicturePath::Cpu},
      {"", "", PicturePath::Cpu},
      // The tests' override, either way; without a context there is nothing to force.
      {"llvmpipe (LLVM 15.0.6, 256 bits)", "gpu", PicturePath::Gpu},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "cpu", PicturePath::Cpu},
      {"", "gpu", PicturePath::Cpu},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", "yes", PicturePath::Cpu},
  };
  for (const PathCase& c : cases)
    EXPECT_EQ(tv::choosePicturePath(c.renderer, c.forced), c.want) << c.renderer << " / " << c.forced;
}

}  // namespace
