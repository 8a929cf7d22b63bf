// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// How much of the machine the banner's page may take. The page is someone
// else's: it may allocate without end or spin a core for ever, and the
// renderer process that runs it is ours to stop. Plain Linux (/proc); no Qt.
#pragma once

#include <cstdint>
#include <optional>

namespace tv::web {

struct Budget {
  std::uint64_t maxResidentBytes = std::uint64_t{256} << 20;
  double maxCores = 0.9;  // a whole core, less the sampling's jitter
  // How many samples in a row (one a second) may be over before the page is stopped.
  int memorySamples = 3;
  int cpuSamples = 5;
  // A page whose main thread answers none of the probes (one a second) for
  // this many samples in a row, while its renderer spends this much processor
  // time, is stuck in its own script. The renderer's own processor time is
  // the clock: on a busy machine a looping page gets less than a core and
  // takes longer to spend it, but it always does; a renderer the machine does
  // not run at all takes nothing and is left alone.
  int silentSamples = 5;
  double silentCpuSeconds = 1.0;
};

struct ProcessUsage {
  double cpuSeconds = 0;  // user and system time so far
  std::uint64_t residentBytes = 0;
};

// The usage of process pid, when it is a web engine renderer ("--type=renderer"
// on its command line): never another process that took its number.
std::optional<ProcessUsage> rendererUsage(long long pid);

enum class Overrun { Memory, Processor, Silence };

// Fed one sample at a time; says when the process has stayed over a limit
// for the budget's number of samples in a row.
class BudgetRule {
 public:
  explicit BudgetRule(Budget budget = {}) : budget_(budget) {}
  // secondsSinceLast: the wall time since the previous sample; answered:
  // whether the page answered a probe since then.
  std::optional<Overrun> sample(const ProcessUsage& now, double secondsSinceLast, bool answered);

 private:
  Budget budget_;
  std::optional<ProcessUsage> last_;
  int memoryOver_ = 0;
  int cpuOver_ = 0;
  int silent_ = 0;
  double silentCpu_ = 0;
};

}  // namespace tv::web
