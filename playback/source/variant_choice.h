// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Which variant of an adaptive stream to play: the one that fits the picture
// on the screen, within what the network carries. Qt-free; pure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tv {

struct Variant {
  int height = 0;              // picture lines; 0 when not known (audio only)
  std::int64_t bandwidth = 0;  // bits per second the manifest gives; 0 when not given
};

// The measured throughput must exceed a variant's bandwidth by this factor
// for it to count as affordable: segments must arrive faster than they play.
inline constexpr double kThroughputHeadroom = 1.25;

// The variant whose height is the smallest at or above `pictureHeight`
// (device pixels) among the affordable ones, or the tallest affordable one
// when none is that tall; ties go to the lower bandwidth. A variant is
// affordable when its bandwidth or the throughput (bits per second) is not
// known, or the throughput carries it with headroom; when none is, the one
// of the least bandwidth. An unknown picture height (0) takes the lowest
// variant, which starts fastest. `variants` must not be empty.
std::size_t chooseVariant(std::span<const Variant> variants, int pictureHeight, std::int64_t throughput);

}  // namespace tv
