// Results of whole runs for fixed seeds, recorded from the plain walk: the draws,
// their order and the arithmetic must give these bit for bit.
#include "tests/calc/calc_fixture.h"

namespace {

// Repeats complete runs from node 0 to node 8 and compares five results and the random source's
// end state with recorded values. Each case chooses the topology, the repair mode, the number of
// trials and the seed; the setup has to be finished before the run starts.
struct GoldenCase {
  const char* name;
  bool extended;
  bool exp_repair;
  int ntests;
  std::uint32_t seed;
  double Tc, Tmin, Tmax, Trep, Kr;
  std::uint32_t final_state;  // the source after the run: the number of draws made
  friend void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }
};

// The values carry up to 17 significant digits, enough to identify one double, so even a reordered
// sum that changes the last bit fails.
const GoldenCase kGoldenCases[] = {
    {"TreeDefaults", false, false, 6000, 1, 3686.5290611619862, 2.2495649983915338,
     38307.860963548184, 971.36138272362166, 0.79145894597011834, 2327748475u},
    {"TreeRestorationOn", false, true, 6000, 5, 17329.189381146763, 2.024546569115433,
     226028.96730441481, 2171.6763852447934, 0.88863692457247145, 156056427u},
    {"ExtendedRestorationOff", true, false, 6000, 2, 5138.0323568363356, 1.4523700565814566,
     44231.921046118186, 1691.8609574304455, 0.75228588799530305, 273830134u},
    {"ExtendedRestorationOn", true, true, 6000, 3, 14340.569681560613, 0.18146827386732389,
     219896.31916587424, 2576.1894209528014, 0.84771377275390547, 2289741772u},
    {"ExtendedLargest", true, true, 20000, 4, 14376.651733444864, 0.31758435952463904,
     226664.33006775062, 2594.5700669309704, 0.84711942973524501, 2169404884u},
};

class GoldenTest : public CalcTest, public testing::WithParamInterface<GoldenCase> {};

TEST_P(GoldenTest, GivesTheRecordedResults) {
  const GoldenCase& c = GetParam();
  SelectTopology(c.extended);
  probe.exp_repair() = c.exp_repair;
  probe.repair_speed() = 0.001;
  // Seeded right before the run: a draw in between would shift the ones after it.
  random_source.seed(c.seed);

  Run(0, 8, c.ntests);

  EXPECT_EQ(probe.Tc(), c.Tc);
  EXPECT_EQ(probe.Tmin(), c.Tmin);
  EXPECT_EQ(probe.Tmax(), c.Tmax);
  EXPECT_EQ(probe.Trep(), c.Trep);
  EXPECT_EQ(probe.Kr(), c.Kr);
  // Catches an extra or missing draw even when the five results happen to agree.
  EXPECT_EQ(random_source.state(), c.final_state);
}

INSTANTIATE_TEST_SUITE_P(Runs, GoldenTest, testing::ValuesIn(kGoldenCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
