#include "platform/chart.h"

#include "platform/errors.h"

void TChartAxis::SetMaximum(double value) {
  if (value < minimum_) throw Exception(QStringLiteral("Axis Maximum Value must be >= Minimum"));
  maximum_ = value;
  Apply();
}

void TChartAxis::SetMinMax(double minimum, double maximum) {
  minimum_ = minimum;
  maximum_ = maximum;
  Apply();
}

void TChartAxis::Apply() {
  axis_->setRange(minimum_, maximum_);
  chart_->Invalidate();
}

TChart::TChart(QWidget* parent)
    : QCustomPlot(parent), bottom_(this, xAxis), left_(this, yAxis) {}

TChart::~TChart() = default;

TChartSeries* TChart::Series(int index) const { return series_.at(static_cast<std::size_t>(index)).get(); }

void TChart::AddSeries(std::unique_ptr<TChartSeries> series) { series_.push_back(std::move(series)); }

void TChart::Invalidate() { replot(QCustomPlot::rpQueuedReplot); }
