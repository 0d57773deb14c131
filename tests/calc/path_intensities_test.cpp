// The intensity of each path: its nodes' intensities and one link intensity per link.
#include <gmock/gmock.h>

#include "calc/path_intensities.h"
#include "platform/errors.h"
#include "tests/calc/calc_fixture.h"

namespace {

TEST(PathIntensitiesTest, NodesAndLinksOfEachPathAndZeroPastThem) {
  const double rates[kNodeCount] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512};
  PathTable table;
  FillTable(table, {{0, 1, 2, 8}, {0, 8}, {0, 7, 6, 1, 2, 3, 4, 5, 9, 8}});
  double lambdas[kPathRows];
  std::fill(std::begin(lambdas), std::end(lambdas), -1.0);

  EXPECT_EQ(PathIntensities(table, rates, 0.25, lambdas), 3);

  EXPECT_EQ(lambdas[0], 1 + 2 + 4 + 256 + 3 * 0.25);
  EXPECT_EQ(lambdas[1], 1 + 256 + 0.25);
  EXPECT_EQ(lambdas[2], 1023 + 9 * 0.25);
  EXPECT_THAT(std::vector<double>(lambdas + 3, lambdas + kPathRows), testing::Each(0.0));
}

TEST(PathIntensitiesTest, AnEmptyTableHasNoPath) {
  const double rates[kNodeCount] = {};
  PathTable table;
  FillTable(table, {});
  double lambdas[kPathRows];
  EXPECT_EQ(PathIntensities(table, rates, 1, lambdas), 0);
  EXPECT_EQ(lambdas[0], 0);
}

// A sum beyond a double is an overflow where it happens, from the nodes or the links.
TEST(PathIntensitiesTest, ASumBeyondADoubleIsAnOverflow) {
  PathTable table;
  FillTable(table, {{0, 1, 2, 8}});
  double lambdas[kPathRows];
  double rates[kNodeCount] = {};
  for (int node : {0, 1, 2, 8}) rates[node] = 5e307;
  EXPECT_THROW(PathIntensities(table, rates, 0, lambdas), EOverflow);
  for (int node : {0, 1, 2, 8}) rates[node] = 4e307;
  EXPECT_EQ(PathIntensities(table, rates, 0, lambdas), 1);
  EXPECT_DOUBLE_EQ(lambdas[0], 1.6e308);
  EXPECT_THROW(PathIntensities(table, rates, 1e307, lambdas), EOverflow);
}

}  // namespace
