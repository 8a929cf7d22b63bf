// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Where the pictures are scaled and converted: on the GPU where OpenGL runs
// in hardware, on the CPU (libyuv) where it is a software renderer, which
// would only spend the CPU time again, and more of it.
#pragma once

#include <string_view>

namespace tv {

enum class PicturePath { Cpu, Gpu };

// `renderer` is OpenGL's GL_RENDERER ("" where no context could be made);
// `forced` is the test override ("gpu" or "cpu"; anything else: none).
PicturePath choosePicturePath(std::string_view renderer, std::string_view forced);

}  // namespace tv
