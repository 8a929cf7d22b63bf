// The sizing pad through the router on fake services: what one sizing step
// costs the model (size change, the nested resize layout, the pad's looks)
// without a window. Each iteration presses and releases the centre knob
// (two steps, both larger), then the up and left arrows (two steps each,
// back to the start), so the size stays bounded.
#include <benchmark/benchmark.h>

#include "tests/unit/fakes.h"

namespace {

constexpr float kTwips = 15.0f;

void click(tv::test::Rig& rig, float px, float py) { rig.click(px * kTwips + 7.5f, py * kTwips + 7.5f); }

void SizingPadStep(benchmark::State& state) {
  tv::test::Rig rig;
  for (auto _ : state) {
    click(rig, 286, 19);  // centre knob: twips 4297.5, 292.5
    click(rig, 286, 9);   // up arrow
    click(rig, 276, 19);  // left arrow
    benchmark::DoNotOptimize(rig.f.Width());
  }
  // Six steps per iteration; reported as time per step.
  state.counters["per_step"] =
      benchmark::Counter(6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["log_lines"] = static_cast<double>(rig.log.calls.size());
}
BENCHMARK(SizingPadStep);

}  // namespace
