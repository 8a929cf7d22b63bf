// The banner's budget rule on made-up samples, one a second: what counts as
// staying over, and what is only a spike.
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

struct Case {
  const char* name;
  std::vector<ProcessUsage> samples;  // cumulative CPU seconds, resident bytes
  std::optional<std::string> verdict;
  std::size_t atSample;  // 1-based sample that gives the verdict, when there is one
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class BannerBudgetRule : public ::testing::TestWithParam<Case> {};

TEST_P(BannerBudgetRule, StopsOnlyWhatStaysOverItsBudget) {
  BudgetRule rule;
  std::optional<std::string> got;
  std::size_t at = 0;
  for (std::size_t i = 0; i < GetParam().samples.size() && !got; ++i) {
    got = rule.sample(GetParam().samples[i], 1.0);
    at = i + 1;
  }
  EXPECT_EQ(got, GetParam().verdict);
  if (GetParam().verdict) {
    EXPECT_EQ(at, GetParam().atSample);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BannerBudgetRule,
    ::testing::Values(
        Case{"Quiet", {{0, 80 * kMB}, {0.1, 90 * kMB}, {0.2, 90 * kMB}, {0.3, 90 * kMB}, {0.4, 90 * kMB}}, {}, 0},
        Case{"MemoryOverThreeSamples", {{0, 300 * kMB}, {0, 400 * kMB}, {0, 500 * kMB}}, "memory", 3},
        Case{"MemorySpike", {{0, 300 * kMB}, {0, 300 * kMB}, {0, 100 * kMB}, {0, 300 * kMB}, {0, 300 * kMB}}, {}, 0},
        // The first sample has nothing to compare with; five over follow.
        Case{"ACoreForFiveSeconds", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, "processor", 6},
        Case{"BusyLoadingThenCalm", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3.2, 0}, {4.2, 0}, {5.2, 0}}, {}, 0},
        Case{"HalfACore", {{0, 0}, {0.5, 0}, {1, 0}, {1.5, 0}, {2, 0}, {2.5, 0}, {3, 0}}, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Only a renderer's usage is read: this test process is none.
TEST(RendererUsage, ReadsOnlyRenderers) {
  EXPECT_FALSE(rendererUsage(getpid()));
  EXPECT_FALSE(rendererUsage(0));
  EXPECT_FALSE(rendererUsage(-1));
}

}  // namespace
}  // namespace tv::web
