// The Calculate command: parameters, paths, trials, then the analytic curve P(t)
// of independent parallel paths as a line and its samples at the interval starts
// as bars. The window's part: the fields, the button and the chart.
#include <algorithm>

#include "app/mfUnit.h"
#include "calc/curve.h"
#include "calc/path_intensities.h"
#include "platform/convert.h"
#include "platform/crt.h"
#include "platform/error_box.h"
#include "ui/progress_window.h"

namespace {

// Enables the button again on every way out of the run, an error's included,
// and gives it back the focus that disabling it took away.
class ReenableOnExit {
 public:
  explicit ReenableOnExit(TButton* button) : button_(button), had_focus_(button->hasFocus()) {}
  ~ReenableOnExit() { Enable(); }
  ReenableOnExit(const ReenableOnExit&) = delete;
  ReenableOnExit& operator=(const ReenableOnExit&) = delete;

  void Enable() {
    if (button_->isEnabled()) return;
    button_->setEnabled(true);
    if (had_focus_) button_->setFocus();
  }

 private:
  TButton* button_;
  bool had_focus_;
};

// Adds the curve's points to a series of the chart.
class SeriesSink : public CurveSink {
 public:
  explicit SeriesSink(TChartSeries* series) : series_(series) {}
  void Point(double x, double y) override { series_->AddXY(x, y, QString(), clTeeColor); }

 private:
  TChartSeries* series_;
};

}  // namespace

void TForm1::btnModelingClick(TObject*) {
  ReenableOnExit button(btnModeling);
  btnModeling->setEnabled(false);
  UpdateData(1);
  FindPaths(jstart, jend, connectivity, 1);
  saved_paths = paths;
  last_run.Clear();
  const std::uint32_t seed = random_source.state();
  {
    const ErrorBoxOver over_main_window(this);  // "Расчёт прерван." from wherever the focus is
    ProgressWindow progress(this, ntests, run_progress);
    Simulate(jstart, jend, ntests);
  }

  TChartSeries* bars = bgChart->Series(0);
  TChartSeries* curve = bgChart->Series(1);
  bars->Clear();
  curve->Clear();
  const double bar_step = CheckedDiv(Tmax, nbars);
  bgChart->BottomAxis()->SetMaximum(Tmax);

  double path_lambda[kPathRows];
  const int path_count = PathIntensities(paths, node_rates, link_rate, path_lambda);

  SeriesSink sink(curve);
  const double bar_sum =
      SampleCurve(path_lambda, path_count, Tmax, bar_step, exp_repair, bar_values, sink);

  double x = 0;
  for (int k = 0; k < nbars; ++k) {
    const double share = CheckedDiv(CheckedMul(ntests, bar_values[k]), bar_sum);
    bars->AddXY(x, bar_values[k], IntToStr(Trunc(share)), clTeeColor);
    x = x + bar_step;
  }

  last_run.Take(connectivity, node_rates, link_rate, jstart, jend, exp_repair, repair_speed,
                ntests);
  last_run.seed = shown_seed.emplace(seed);
  last_run.element_choice = shown_choice = element_choice;
  results_tables = CurrentNetworkTables();
  MarkResultsNetwork();
  button.Enable();
  UpdateData(0);
  emit runFinished();
}
