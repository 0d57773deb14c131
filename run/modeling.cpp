// The Calculate command: parameters, paths, trials, then the analytic curve P(t)
// of independent parallel paths as a line and its samples at the interval starts
// as bars.
#include <algorithm>
#include <cstring>

#include "app/mfUnit.h"
#include "calc/path_intensities.h"
#include "platform/convert.h"
#include "platform/crt.h"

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

// The probability that a path has failed, 1 - e^exponent.
double Failed(double exponent) {
  return 1.0 - Exp(exponent);
}

}  // namespace

void TForm1::btnModelingClick(TObject*) {
  ReenableOnExit button(btnModeling);
  btnModeling->setEnabled(false);
  UpdateData(1);
  FindPaths(jstart, jend, connectivity, 1);
  std::memcpy(saved_paths, paths, sizeof paths);
  last_run.Clear();
  Simulate(jstart, jend, ntests);

  TChartSeries* bars = bgChart->Series(0);
  TChartSeries* curve = bgChart->Series(1);
  bars->Clear();
  curve->Clear();
  const double bar_step = CheckedDiv(Tmax, nbars);
  bgChart->BottomAxis()->SetMaximum(Tmax);

  double path_lambda[kPathRows];
  const int path_count = PathIntensities(paths, node_rates, link_rate, path_lambda);

  // The curve every fifth of a bar step, t accumulated; every fifth sample is a bar.
  double bar_sum = 0;
  int j = 0;
  for (double t = 0; t < Tmax; t = t + 0.2 * bar_step, j = j + 1) {
    double P = 1;
    double Q = 1;
    for (int r = 0; r < path_count; ++r) {
      const double exponent = CheckedMul(-path_lambda[r], t);
      if (exp_repair) {
        P = CheckedMul(P, Failed(CheckedMul(exponent, 0.97)));
        Q = CheckedMul(Q, Failed(CheckedMul(CheckedMul(exponent, 0.2), 0.97)));
      } else {
        P = CheckedMul(P, Failed(exponent));
      }
    }
    curve->AddXY(exp_repair ? 5 * t : t, 1 - P, QString(), clTeeColor);
    if (j % 5 == 0 && j / 5 < kMaxBars) {
      bar_values[j / 5] = exp_repair ? 1 - Q : 1 - P;
      bar_sum = bar_sum + bar_values[j / 5];
    }
  }

  double x = 0;
  for (int k = 0; k < nbars; ++k) {
    const double share = CheckedDiv(CheckedMul(ntests, bar_values[k]), bar_sum);
    bars->AddXY(x, bar_values[k], IntToStr(Trunc(share)), clTeeColor);
    x = x + bar_step;
  }

  last_run.Take(connectivity, node_rates, link_rate, jstart, jend, exp_repair, repair_speed,
                ntests);
  button.Enable();
  UpdateData(0);
}
