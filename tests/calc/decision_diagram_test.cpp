// The decision diagram against truth tables: its size is the number of distinct
// subfunctions that depend on their first variable, its weight the sum over all
// states, through the single and the batch weighing.
#include "calc/decision_diagram.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <vector>

namespace {

using Terms = std::vector<std::uint64_t>;

constexpr int kMaxVariables = 6;  // truth tables of at most 64 states

DecisionDiagram Built(int variable_count, const Terms& terms) {
  DecisionDiagram diagram;
  diagram.Build(variable_count, terms.data(), static_cast<int>(terms.size()), {});
  return diagram;
}

// Whether some term has all its variables 1 in the state (bit v: variable v).
bool Holds(const Terms& terms, std::uint64_t state) {
  for (std::uint64_t term : terms)
    if ((term & ~state) == 0) return true;
  return false;
}

// The truth table of the function, bit s for state s (at most 6 variables).
std::uint64_t Table(int variable_count, const Terms& terms) {
  std::uint64_t table = 0;
  for (std::uint64_t s = 0; s < (std::uint64_t{1} << variable_count); ++s)
    if (Holds(terms, s)) table |= std::uint64_t{1} << s;
  return table;
}

// The reduced diagram's size: both terminals, then per variable v the distinct
// subfunctions left by fixing the variables before v that depend on v; a root that
// is a terminal is kept once more as the last node.
int CanonicalSize(int variable_count, const Terms& terms) {
  const std::uint64_t table = Table(variable_count, terms);
  if (table == 0 || table == ~std::uint64_t{0} >> (64 - (1 << variable_count))) return 3;
  int size = 2;
  for (int v = 0; v < variable_count; ++v) {
    const int rest = variable_count - v;  // variables v.. of the subfunction
    std::set<std::uint64_t> depending;
    for (std::uint64_t fixed = 0; fixed < (std::uint64_t{1} << v); ++fixed) {
      std::uint64_t sub = 0;
      for (std::uint64_t r = 0; r < (std::uint64_t{1} << rest); ++r)
        if ((table >> (fixed | r << v)) & 1) sub |= std::uint64_t{1} << r;
      std::uint64_t low = 0;
      std::uint64_t high = 0;
      for (std::uint64_t r = 0; r < (std::uint64_t{1} << rest); r += 2) {
        low |= ((sub >> r) & 1) << (r / 2);
        high |= ((sub >> (r + 1)) & 1) << (r / 2);
      }
      if (low != high) depending.insert(sub);
    }
    size += static_cast<int>(depending.size());
  }
  return size;
}

// The probability that the function is 1, summed over every state.
double BruteForce(int variable_count, const Terms& terms, const std::vector<double>& up) {
  double sum = 0;
  for (std::uint64_t s = 0; s < (std::uint64_t{1} << variable_count); ++s) {
    if (!Holds(terms, s)) continue;
    double p = 1;
    for (int v = 0; v < variable_count; ++v) p *= (s >> v) & 1 ? up[v] : 1 - up[v];
    sum += p;
  }
  return sum;
}

// Both weighings for one set of probabilities; the batch gets the same set in every
// place.
std::pair<double, std::vector<double>> Weights(const DecisionDiagram& diagram,
                                               const std::vector<double>& up) {
  constexpr int kBatch = DecisionDiagram::kBatch;
  const std::size_t n = up.size();
  std::vector<double> down(n);
  for (std::size_t v = 0; v < n; ++v) down[v] = 1 - up[v];
  double batch_up[kMaxVariables][kBatch];
  double batch_down[kMaxVariables][kBatch];
  for (std::size_t v = 0; v < n; ++v)
    for (int b = 0; b < kBatch; ++b) {
      batch_up[v][b] = up[v];
      batch_down[v][b] = down[v];
    }
  std::vector<double> out(kBatch, -1);
  diagram.WeighBatch(batch_up, batch_down, out.data());
  return {diagram.Weigh(up.data(), down.data()), out};
}

struct SmallCase {
  const char* name;
  int variable_count;
  Terms terms;
  int size;
  friend void PrintTo(const SmallCase& c, std::ostream* os) { *os << c.name; }
};

class SmallDiagramTest : public testing::TestWithParam<SmallCase> {};

TEST_P(SmallDiagramTest, HasItsReducedSizeAndWeighsAsTheStatesSum) {
  const SmallCase& c = GetParam();
  const DecisionDiagram diagram = Built(c.variable_count, c.terms);
  EXPECT_EQ(diagram.size(), c.size);
  EXPECT_EQ(CanonicalSize(c.variable_count, c.terms), c.size);
  const std::vector<double> up = {0.9, 0.7, 0.4, 0.25, 0.6, 0.15};
  const std::vector<double> used(up.begin(), up.begin() + c.variable_count);
  const auto [single, batch] = Weights(diagram, used);
  const double expected = BruteForce(c.variable_count, c.terms, used);
  EXPECT_NEAR(single, expected, 1e-15);
  for (double b : batch) EXPECT_EQ(b, single);
}

INSTANTIATE_TEST_SUITE_P(
    Functions, SmallDiagramTest,
    testing::Values(SmallCase{"NoTerm", 3, {}, 3}, SmallCase{"EmptyTermAlwaysHolds", 3, {0}, 3},
                    SmallCase{"EveryTerm", 2, {0, 1, 2, 3}, 3},
                    SmallCase{"OneVariable", 3, {0b010}, 3}, SmallCase{"Series", 3, {0b111}, 5},
                    SmallCase{"Parallel", 2, {0b01, 0b10}, 4},
                    SmallCase{"AbsorbedTerm", 2, {0b01, 0b11}, 3},
                    // x1 or (x0 and x1) is x1: the x0 node would have equal children.
                    SmallCase{"RedundantFirstVariable", 2, {0b10, 0b11}, 3},
                    SmallCase{"TwoPairs", 4, {0b0011, 0b1100}, 6},
                    SmallCase{"Bridge", 5, {0b00011, 0b11000, 0b01101, 0b10110}, 10}),
    [](const auto& info) { return std::string(info.param.name); });

// Random monotone functions of up to six variables: the size of the canonical diagram
// and the weight of every state, in both weighings.
TEST(DecisionDiagram, RandomFunctionsMatchTheirTruthTables) {
  std::mt19937 random(19);
  for (int n = 0; n < 300; ++n) {
    const int variable_count = 1 + n % 6;
    Terms terms(random() % 6);
    for (std::uint64_t& term : terms) term = random() & ((std::uint64_t{1} << variable_count) - 1);
    const DecisionDiagram diagram = Built(variable_count, terms);
    ASSERT_EQ(diagram.size(), CanonicalSize(variable_count, terms)) << "function " << n;
    std::vector<double> up(variable_count);
    for (double& p : up) p = std::uniform_real_distribution<double>(0.01, 0.99)(random);
    const auto [single, batch] = Weights(diagram, up);
    EXPECT_NEAR(single, BruteForce(variable_count, terms, up), 1e-14) << "function " << n;
    for (double b : batch) EXPECT_EQ(b, single) << "function " << n;
  }
}

}  // namespace
