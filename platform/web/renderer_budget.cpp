// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "platform/web/renderer_budget.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace tv::web {

namespace {

// Files in /proc report a size of zero, so the content is read through to its end rather than
// sized first.
std::optional<std::string> slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::optional<ProcessUsage> rendererUsage(long long pid) {
  if (pid <= 0) return std::nullopt;
  const std::string dir = "/proc/" + std::to_string(pid) + "/";
  const auto cmdline = slurp(dir + "cmdline");
  // The arguments in cmdline are separated by NUL bytes; find on a std::string searches past them.
  if (!cmdline || cmdline->find("--type=renderer") == std::string::npos) return std::nullopt;
  const auto stat = slurp(dir + "stat");
  const auto statm = slurp(dir + "statm");
  if (!stat || !statm) return std::nullopt;
  // The command name in parentheses may hold spaces: the fields start after its last ')'.
  const auto close = stat->rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(stat->substr(close + 1));
  std::vector<std::string> f{std::istream_iterator<std::string>(fields), std::istream_iterator<std::string>()};
  // f[0] is field 3 (state); utime and stime are fields 14 and 15.
  if (f.size() < 13) return std::nullopt;
  std::istringstream pages(*statm);
  unsigned long long size = 0, resident = 0;
  if (!(pages >> size >> resident)) return std::nullopt;
  const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
  ProcessUsage u;
  // Both values are totals in clock ticks since the process started: 250 user and 50 system ticks
  // at 100 a second give 3.0 seconds.
  u.cpuSeconds = (std::strtod(f[11].c_str(), nullptr) + std::strtod(f[12].c_str(), nullptr)) / ticks;
  u.residentBytes = resident * static_cast<unsigned long long>(sysconf(_SC_PAGESIZE));
  return u;
}

std::optional<Overrun> BudgetRule::sample(const ProcessUsage& now, double secondsSinceLast, bool answered) {
  // One sample within the limit ends the streak. Exactly 256 MiB is still within the default
  // budget.
  memoryOver_ = now.residentBytes > budget_.maxResidentBytes ? memoryOver_ + 1 : 0;
  if (answered) {
    silent_ = 0;
    silentCpu_ = 0;
  } else {
    ++silent_;
  }
  // The first sample has nothing to subtract from, so it adds no processor time, though it already
  // counts towards memory and silence. Totals of two processes can't be compared, which is why
  // RendererWatch starts a new rule when the pid changes.
  if (last_ && secondsSinceLast > 0) {
    const double spent = now.cpuSeconds - last_->cpuSeconds;
    cpuOver_ = spent / secondsSinceLast > budget_.maxCores ? cpuOver_ + 1 : 0;
    if (!answered) silentCpu_ += spent;
  }
  last_ = now;
  if (memoryOver_ >= budget_.memorySamples) return Overrun::Memory;
  if (cpuOver_ >= budget_.cpuSamples) return Overrun::Processor;
  // Both conditions must hold: a silent page using 0.125 s per interval passes five samples long
  // before its eighth interval brings the sum to 1.0.
  if (silent_ >= budget_.silentSamples && silentCpu_ >= budget_.silentCpuSeconds) return Overrun::Silence;
  return std::nullopt;
}

}  // namespace tv::web
