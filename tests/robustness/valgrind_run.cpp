// One Calculate command with the defaults in the real window, run under valgrind's
// memcheck by ctest: no invalid read or write and no definite leak.
#include <gtest/gtest.h>

#include <QTest>
#include <QThreadPool>
#include <cmath>

#include "app/mfUnit.h"
#include "platform/convert.h"
#include "tests/support/error_box_capture.h"
#include "tests/support/probe.h"
#include "tests/support/seeded_form.h"
#include "tests/support/window_wait.h"

TEST(ValgrindRun, CalculatesTheDefaults) {
  SeededForm1 form;
  TForm1Probe probe(form);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, kWindowWaitMs));
  EXPECT_TRUE(CaptureBoxes([&] { QTest::mouseClick(form.btnModeling, Qt::LeftButton); }).empty());

  // One path, 0 1 2 8: the mean failure time is near 1 / (its intensities' sum).
  const double lambda =
      node_rates[0] + node_rates[1] + node_rates[2] + node_rates[8] + 3 * link_rate;
  const double standard_error = 1 / lambda / std::sqrt(6000.0);
  EXPECT_NEAR(probe.Tc(), 1 / lambda, 5 * standard_error);
  EXPECT_EQ(form.text_Tc->text(), FloatToStr(probe.Tc()));
  EXPECT_EQ(form.bgChart->Series(0)->Count(), 20);
  EXPECT_GE(form.bgChart->Series(1)->Count(), 100);
  EXPECT_TRUE(form.btnModeling->isEnabled());
  // Painting may have handed work to Qt's thread pool: let it finish before the end.
  QThreadPool::globalInstance()->waitForDone();
}
