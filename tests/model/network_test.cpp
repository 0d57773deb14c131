// The network tables and the topology switch.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>

#include "app/mfUnit.h"
#include "model/network.h"

namespace {

bool Equal(const ConnMatrix& a, const ConnMatrix& b) {
  return std::equal(&a[0][0], &a[0][0] + 100, &b[0][0]);
}

int Links(const ConnMatrix& m) {
  int ones = 0;
  for (int r = 0; r < kNodeCount; ++r)
    for (int c = 0; c < kNodeCount; ++c) ones += m[r][c] == 1;
  return ones / 2;
}

bool SymmetricWithZeroDiagonal(const ConnMatrix& m) {
  for (int r = 0; r < kNodeCount; ++r) {
    if (m[r][r] != 0) return false;
    for (int c = 0; c < kNodeCount; ++c)
      if (m[r][c] != m[c][r]) return false;
  }
  return true;
}

TEST(NetworkTables, BuiltInValues) {
  EXPECT_TRUE(Equal(connectivity, topology_base));
  EXPECT_EQ(Links(topology_base), 9);
  EXPECT_EQ(Links(topology_extended), 14);
  EXPECT_TRUE(SymmetricWithZeroDiagonal(topology_base));
  EXPECT_TRUE(SymmetricWithZeroDiagonal(topology_extended));
  // The extended network is the tree plus exactly the five additional links.
  const int added[][2] = {{0, 7}, {1, 6}, {1, 8}, {4, 7}, {5, 9}};
  ConnMatrix expected;
  std::copy(&topology_base[0][0], &topology_base[0][0] + 100, &expected[0][0]);
  for (const auto& link : added) expected[link[0]][link[1]] = expected[link[1]][link[0]] = 1;
  EXPECT_TRUE(Equal(expected, topology_extended));
  EXPECT_EQ(link_rate, 2e-07);
  EXPECT_EQ(node_rates[0], 6.77718e-05);
  EXPECT_EQ(node_rates[9], 3.72877e-05);
}

class TopologySwitch : public ::testing::Test {
 protected:
  void TearDown() override {
    SelectTopology(false);
    std::copy(saved_rates, saved_rates + kNodeCount, node_rates);
  }
  double saved_rates[kNodeCount] = {};
  void SetUp() override { std::copy(node_rates, node_rates + kNodeCount, saved_rates); }
};

TEST_F(TopologySwitch, CheckBoxReplacesTheWholeMatrixAndKeepsIntensities) {
  TForm1 form(nullptr);
  form.show();
  node_rates[3] = 0.5;
  connectivity[3][5] = 2;  // an edit made on the Tables tab
  QTest::mouseClick(form.CheckBox2, Qt::LeftButton, {}, QPoint(8, form.CheckBox2->height() / 2));
  EXPECT_TRUE(Equal(connectivity, topology_extended));
  connectivity[0][9] = 1;
  form.CheckBox2->setFocus();
  QTest::keyClick(form.CheckBox2, Qt::Key_Space);
  EXPECT_FALSE(form.CheckBox2->Checked());
  EXPECT_TRUE(Equal(connectivity, topology_base));
  EXPECT_EQ(node_rates[3], 0.5);
}

}  // namespace
