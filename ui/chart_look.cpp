// The look of bgChart and its two series: the bars Series1 (index 0) and the line
// Series2 (index 1), created in that order.
#include "app/mfUnit.h"

namespace {

void SetUpAxes(TChart* chart) {
  chart->TopAxis()->SetVisible(false);
  chart->RightAxis()->SetVisible(false);

  TChartAxis* bottom = chart->BottomAxis();
  bottom->SetMinMax(0, 50);
  bottom->SetValueFormat(QStringLiteral("######"));
  bottom->SetAxisPen(clWhite, 1);
  bottom->SetEndPosition(95);
  bottom->SetTitle(QStringLiteral("Время t"));

  TChartAxis* left = chart->LeftAxis();
  left->SetMinMax(0, 1);
  left->SetIncrement(0.2);
  left->SetValueFormat(QStringLiteral("#0.#"));
  left->SetAxisPen(clWhite, 1);
  left->SetStartPosition(5);
  left->SetTitle(QStringLiteral("Вероятность P(t)"));
}

void SetUpBars(TBarSeries* bars) {
  bars->SetTitle(QStringLiteral("BarChart"));
  bars->SetShowInLegend(false);
  bars->SetSeriesColor(Rgb(0, 255, 64));
  bars->SetGradient(true);
  bars->SetBarWidthPercent(90);
  bars->SetValueFormat(QStringLiteral("###,###.##"));
  TSeriesMarks marks;
  marks.Visible = true;
  marks.BackColor = Rgb(0, 128, 255);
  marks.Frame = false;
  marks.ArrowLength = 10;
  marks.Font = QFont(QStringLiteral("MS Serif"));
  marks.Font.setPixelSize(8);
  marks.FontColor = clYellow;
  bars->SetMarks(marks);
}

void SetUpLine(TLineSeries* line) {
  line->SetTitle(QStringLiteral("Graph"));
  line->SetSeriesColor(clYellow);
  line->SetLinePen(Rgb(128, 0, 255), 3);
  TSeriesMarks marks;
  marks.ArrowLength = 8;
  line->SetMarks(marks);
}

}  // namespace

// The chart only ever shows fixed axes: the run sets the bottom maximum, nothing
// rescales them. QCustomPlot draws in 2D only.
void TForm1::SetUpChart() {
  bgChart->SetAllowZoom(false);
  bgChart->SetGradient(clAqua, Rgb(0, 128, 192));
  bgChart->SetBorderWidth(3);
  bgChart->SetTitle(QString());
  bgChart->SetLegendVisible(false);
  SetUpAxes(bgChart);
  SetUpBars(bgChart->AddSeries<TBarSeries>());
  SetUpLine(bgChart->AddSeries<TLineSeries>());
}
