// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The banner's budget rule on made-up samples, one a second: what counts as
// staying over, what is only a spike, and when a page that does not answer
// is stuck rather than slow or not run.
#include "platform/web/renderer_budget.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tv::web {
namespace {

constexpr std::uint64_t kMB = 1 << 20;

// One second's look at the renderer.
struct Step {
  double cpuSeconds;  // cumulative
  std::uint64_t residentBytes;
  bool answered = true;  // the page answered a probe since the last look
};

struct Case {
  const char* name;
  std::vector<Step> samples;
  std::optional<Overrun> verdict;
  std::size_t atSample;  // 1-based sample that gives the verdict, when there is one
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class BannerBudgetRule : public ::testing::TestWithParam<Case> {};

TEST_P(BannerBudgetRule, StopsOnlyWhatStaysOverItsBudget) {
  BudgetRule rule;
  std::optional<Overrun> got;
  std::size_t at = 0;
  for (std::size_t i = 0; i < GetParam().samples.size() && !got; ++i) {
    const Step& s = GetParam().samples[i];
    got = rule.sample({s.cpuSeconds, s.residentBytes}, 1.0, s.answered);
    at = i + 1;
  }
  EXPECT_EQ(got, GetParam().verdict);
  if (GetParam().verdict) {
    EXPECT_EQ(at, GetParam().atSample);
  }
}

constexpr bool kSilent = false;

INSTANTIATE_TEST_SUITE_P(
    Table, BannerBudgetRule,
    ::testing::Values(
        Case{"Quiet", {{0, 80 * kMB}, {0.1, 90 * kMB}, {0.2, 90 * kMB}, {0.3, 90 * kMB}, {0.4, 90 * kMB}}, {}, 0},
        Case{"MemoryOverThreeSamples", {{0, 300 * kMB}, {0, 400 * kMB}, {0, 500 * kMB}}, Overrun::Memory, 3},
        Case{"MemorySpike", {{0, 300 * kMB}, {0, 300 * kMB}, {0, 100 * kMB}, {0, 300 * kMB}, {0, 300 * kMB}}, {}, 0},
        // The first sample has nothing to compare with; five over follow.
        Case{"ACoreForFiveSeconds", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, Overrun::Processor, 6},
        Case{"BusyLoadingThenCalm", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3.2, 0}, {4.2, 0}, {5.2, 0}}, {}, 0},
        Case{"HalfACore", {{0, 0}, {0.5, 0}, {1, 0}, {1.5, 0}, {2, 0}, {2.5, 0}, {3, 0}}, {}, 0},
        // A page looping on a machine that gives it a third of a core: the
        // processor limit never trips, the silence does.
        Case{"SilentOnAThirdOfACore",
             {{0, 0}, {0.3, 0, kSilent}, {0.6, 0, kSilent}, {1, 0, kSilent}, {1.3, 0, kSilent}, {1.6, 0, kSilent}},
             Overrun::Silence,
             6},
        // A starved one spends its second later; the silence goes on until it has.
        Case{"SilentOnAnEighthOfACore",
             {{0, 0},
              {0.125, 0, kSilent},
              {0.25, 0, kSilent},
              {0.375, 0, kSilent},
              {0.5, 0, kSilent},
              {0.625, 0, kSilent},
              {0.75, 0, kSilent},
              {0.875, 0, kSilent},
              {1, 0, kSilent}},
             Overrun::Silence,
             9},
        // Looping from its first script on: there was never an answer.
        Case{"NeverAnswered",
             {{0, 0, kSilent}, {0.5, 0, kSilent}, {1, 0, kSilent}, {1.5, 0, kSilent}, {2, 0, kSilent}},
             Overrun::Silence,
             5},
        // Silent while the machine does not run it: it takes nothing.
        Case{"SilentButNotRun",
             {{0, 0},
              {0, 0, kSilent},
              {0, 0, kSilent},
              {0, 0, kSilent},
              {0, 0, kSilent},
              {0.05, 0, kSilent},
              {0.1, 0, kSilent},
              {0.1, 0, kSilent}},
             {},
             0},
        // A long task or a late answer now and then: each answer starts the count again.
        Case{"SlowToAnswerButAnswers",
             {{0, 0},
              {0.5, 0, kSilent},
              {1, 0, kSilent},
              {1.5, 0, kSilent},
              {2, 0, kSilent},
              {2.5, 0},
              {3, 0, kSilent},
              {3.5, 0, kSilent},
              {4, 0, kSilent},
              {4.5, 0, kSilent},
              {5, 0}},
             {},
             0}),
    [](const auto& info) { return std::string(info.param.name); });

// Only a renderer's usage is read: this test process is none.
TEST(RendererUsage, ReadsOnlyRenderers) {
  EXPECT_FALSE(rendererUsage(getpid()));
  EXPECT_FALSE(rendererUsage(0));
  EXPECT_FALSE(rendererUsage(-1));
}

}  // namespace
}  // namespace tv::web
