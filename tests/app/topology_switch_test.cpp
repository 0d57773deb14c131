// The check box that switches between the built-in topologies.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>

#include "app/mfUnit.h"
#include "tests/support/saved_network.h"
#include "tests/support/seeded_form.h"

namespace {

class TopologySwitch : public ::testing::Test {
 protected:
  SavedNetwork saved_network;
};

TEST_F(TopologySwitch, CheckBoxReplacesTheWholeMatrixAndKeepsIntensities) {
  SeededForm1 form;
  form.show();
  node_rates[3] = 0.5;
  connectivity[3][5] = 2;  // an edit made on the Tables tab
  QTest::mouseClick(form.CheckBox2, Qt::LeftButton, {}, QPoint(8, form.CheckBox2->height() / 2));
  EXPECT_EQ(connectivity, topology_extended);
  connectivity[0][9] = 1;
  form.CheckBox2->setFocus();
  QTest::keyClick(form.CheckBox2, Qt::Key_Space);
  EXPECT_FALSE(form.CheckBox2->Checked());
  EXPECT_EQ(connectivity, topology_base);
  EXPECT_EQ(node_rates[3], 0.5);
}

}  // namespace
