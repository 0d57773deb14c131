// The proportional element choice against the exact means; the list choice's bias
// on the same runs, which shows the check can fail.
#include <cmath>

#include "calc/element_choice.h"
#include "tests/calc/calc_fixture.h"
#include "tests/support/choice_coverage.h"

namespace {

struct CoverageCase {
  const char* name;
  friend void PrintTo(const CoverageCase& c, std::ostream* os) { *os << c.name; }
  ElementChoice choice;
  bool exp_repair;
  int low;  // of 40 runs covering the exact mean
  int high;
};

// 40 runs: 95 % coverage gives 38 on average, 34 or fewer with probability below 1 %.
const CoverageCase kCoverageCases[] = {
    {"ProportionalRestorationOff", ElementChoice::kProportional, false, 34, 40},
    {"ProportionalRestorationOn", ElementChoice::kProportional, true, 34, 40},
    {"ListRestorationOff", ElementChoice::kList, false, 0, 10},
    {"ListRestorationOn", ElementChoice::kList, true, 0, 10},
};

class ChoiceCoverageTest : public CalcTest, public testing::WithParamInterface<CoverageCase> {};

TEST_P(ChoiceCoverageTest, IntervalsCoverTheExactMeanAsOften) {
  SelectTopology(true);
  const CoverageCase& c = GetParam();
  const Coverage coverage = CountCoverage(c.choice, c.exp_repair, 1, 40, 6000);
  EXPECT_GE(coverage.covered, c.low);
  EXPECT_LE(coverage.covered, c.high);
}

INSTANTIATE_TEST_SUITE_P(ExtendedNetwork, ChoiceCoverageTest, testing::ValuesIn(kCoverageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// On the tree every failure ends the trial, so a proportional trial without
// restoration is one step of three draws: the failure time, the restoration time and
// the choice.
TEST_F(ChoiceCoverageTest, TreeTrialIsOneStepOfThreeDraws) {
  random_source.set_state(77);
  RandomSource model = random_source;
  probe.element_choice() = ElementChoice::kProportional;
  const int ntests = 500;
  Run(0, 8, ntests);

  const double lambda =
      node_rates[8] + (node_rates[2] + (node_rates[1] + (node_rates[0] + 3 * link_rate)));
  double tc = 0;
  for (int i = 0; i < ntests; ++i) {
    tc = std::log((model.next() + 0.00001) / 32767) * (-1 / lambda) + tc;
    model.next();
    model.next();
  }
  EXPECT_EQ(probe.Tc(), tc / ntests);
  EXPECT_EQ(random_source.state(), model.state());
}

TEST(ElementChoiceKeys, ReadBackTheirChoiceAndRefuseOthers) {
  for (const ElementChoice choice : {ElementChoice::kList, ElementChoice::kProportional}) {
    ElementChoice read =
        choice == ElementChoice::kList ? ElementChoice::kProportional : ElementChoice::kList;
    EXPECT_TRUE(ElementChoiceFromKey(ElementChoiceKey(choice), read));
    EXPECT_EQ(read, choice);
  }
  ElementChoice untouched = ElementChoice::kProportional;
  for (const char* bad : {"", "List", "proportional ", "walk"})
    EXPECT_FALSE(ElementChoiceFromKey(QString::fromLatin1(bad), untouched)) << bad;
  EXPECT_EQ(untouched, ElementChoice::kProportional);
}

}  // namespace
