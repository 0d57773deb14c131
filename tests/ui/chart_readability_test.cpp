// The chart at the designed window size stays readable at any number of intervals:
// thin bars lose their outline, marks that would overlap are left out.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/mfUnit.h"
#include "tests/support/error_box_capture.h"
#include "tests/support/seeded_form.h"
#include "tests/support/window_wait.h"

namespace {

// The rectangle a mark covers in pixels, normalized so that its width and height are not negative
// when marks are compared.
QRectF Taken(const QCPItemText* text) {
  return QRectF(text->topLeft->pixelPosition(), text->bottomRight->pixelPosition()).normalized();
}

class ChartReadabilityTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, kWindowWaitMs));
    // The limits below are in pixels and hold only for this window size.
    ASSERT_EQ(form.size(), QSize(609, 428));
    form.edit_nbars->setText(QString::number(GetParam()));
    ASSERT_TRUE(CaptureBoxes([&] { QTest::mouseClick(form.btnModeling, Qt::LeftButton); }).empty());
    form.bgChart->replot();
  }
  SeededForm1 form;
};

TEST_P(ChartReadabilityTest, ShownMarksNeverOverlapAndThinBarsHaveNoOutline) {
  const int intervals = GetParam();
  auto* bars = static_cast<TBarSeries*>(form.bgChart->Series(0));
  ASSERT_EQ(bars->Count(), intervals);
  const std::vector<QCPItemText*>& marks = bars->MarkItems();
  std::vector<QRectF> shown;
  for (const QCPItemText* mark : marks)
    if (mark->visible()) shown.push_back(Taken(mark));
  // Each pair of shown marks is compared once.
  for (std::size_t i = 0; i < shown.size(); ++i)
    for (std::size_t j = i + 1; j < shown.size(); ++j)
      EXPECT_FALSE(shown[i].intersects(shown[j])) << i << " and " << j;

  const QCPAxis* x = form.bgChart->xAxis;
  // The difference of two converted coordinates turns the bar's width from axis units into pixels.
  const double bar_pixels = x->coordToPixel(bars->Bars()->width()) - x->coordToPixel(0);
  // The equality works both ways: bars under 3 pixels must have no outline, wider ones must keep
  // it.
  EXPECT_EQ(bars->Bars()->pen().style() == Qt::NoPen, bar_pixels < 3) << bar_pixels;
  if (intervals == 20) {
    EXPECT_EQ(shown.size(), marks.size()) << "every mark at 20 intervals";
    EXPECT_EQ(bars->Bars()->pen().color(), QColor(Qt::black));
  } else {
    // Some marks have to go, but hiding nearly all of them would not do either.
    EXPECT_LT(shown.size(), marks.size());
    EXPECT_GT(shown.size(), 5u);
  }
  // 499 bars in a window 609 pixels wide get little more than one pixel each, so here the thin
  // case must really occur.
  if (intervals == 499) {
    EXPECT_EQ(bars->Bars()->pen().style(), Qt::NoPen);
  }
}

INSTANTIATE_TEST_SUITE_P(Intervals, ChartReadabilityTest, ::testing::Values(20, 100, 499));

}  // namespace
