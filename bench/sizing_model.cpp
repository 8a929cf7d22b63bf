// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The sizing pad through the router on fake services: what one sizing step
// costs the model (size change, the nested resize layout, the pad's looks)
// without a window. Each iteration presses and releases the centre knob
// (two steps, both larger), then the up and left arrows (two steps each,
// back to the start), so the size stays bounded.
#include <benchmark/benchmark.h>

#include "tests/support/fakes.h"

namespace {

// A click in the middle of the element, where the pad's arrows and knob take it.
void click(tv::test::Rig& rig, std::string_view name) {
  const tv::Element& e = rig[name];
  rig.click(e.Left + e.Width / 2, e.Top + e.Height / 2);
}

void SizingPadStep(benchmark::State& state) {
  tv::test::Rig rig;
  for (auto _ : state) {
    click(rig, "Image5");   // centre knob
    click(rig, "Image11");  // up arrow
    click(rig, "Image13");  // left arrow
    benchmark::DoNotOptimize(rig.f.Width());
  }
  // Six steps per iteration; reported as time per step.
  state.counters["per_step"] =
      benchmark::Counter(6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["log_lines"] = static_cast<double>(rig.log.calls.size());
}
BENCHMARK(SizingPadStep);

}  // namespace
