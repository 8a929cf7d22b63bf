// How much of the machine the banner's page may take. The page is someone
// else's: it may allocate without end or spin a core for ever, and the
// renderer process that runs it is ours to stop. Plain Linux (/proc); no Qt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tv::web {

struct Budget {
  std::uint64_t maxResidentBytes = std::uint64_t{256} << 20;
  double maxCores = 0.9;  // a whole core, less the sampling's jitter
  // How many samples in a row (one a second) may be over before the page is stopped.
  int memorySamples = 3;
  int cpuSamples = 5;
};

struct ProcessUsage {
  double cpuSeconds = 0;  // user and system time so far
  std::uint64_t residentBytes = 0;
};

// The usage of process pid, when it is a web engine renderer ("--type=renderer"
// on its command line): never another process that took its number.
std::optional<ProcessUsage> rendererUsage(long long pid);

// Fed one sample at a time; says when the process has stayed over a limit
// for the budget's number of samples in a row.
class BudgetRule {
 public:
  explicit BudgetRule(Budget budget = {}) : budget_(budget) {}
  // secondsSinceLast: the wall time since the previous sample.
  // Returns what was exceeded ("memory", "processor"), or nothing.
  std::optional<std::string> sample(const ProcessUsage& now, double secondsSinceLast);

 private:
  Budget budget_;
  std::optional<ProcessUsage> last_;
  int memoryOver_ = 0;
  int cpuOver_ = 0;
};

}  // namespace tv::web
