// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/source/variant_choice.h"

namespace tv {

namespace {

bool affordable(const Variant& v, std::int64_t throughput) {
  return v.bandwidth <= 0 || throughput <= 0 || double(v.bandwidth) * kThroughputHeadroom <= double(throughput);
}

// Whether `a` fits better than `b` for a picture `target` lines high.
bool fitsBetter(const Variant& a, const Variant& b, int target) {
  const bool aTall = a.height >= target, bTall = b.height >= target;
  if (aTall != bTall) return aTall;
  if (a.height != b.height) return aTall ? a.height < b.height : a.height > b.height;
  return a.bandwidth < b.bandwidth;
}

}  // namespace

std::size_t chooseVariant(std::span<const Variant> variants, int pictureHeight, std::int64_t throughput) {
  std::size_t best = variants.size(), cheapest = 0;
  for (std::size_t i = 0; i < variants.size(); ++i) {
    if (variants[i].bandwidth < variants[cheapest].bandwidth) cheapest = i;
    if (!affordable(variants[i], throughput)) continue;
    if (best == variants.size() || fitsBetter(variants[i], variants[best], pictureHeight)) best = i;
  }
  return best == variants.size() ? cheapest : best;
}

}  // namespace tv
