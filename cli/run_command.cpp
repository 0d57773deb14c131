/*
 * Carries out one calculation: settings go into the inherited Calculation state, paths are found,
 * trials are simulated, then the curve, the bars and the result texts are collected. RunNetwork
 * keeps a single static object for this, so runs share its state and must not overlap.
 */
#include "cli/run_command.h"

#include "calc/calculation.h"
#include "calc/curve.h"
#include "calc/path_intensities.h"
#include "calc/repair_speed.h"
#include "platform/convert.h"
#include "platform/crt.h"

const char* const kResultNames[5] = {"Tc", "Tmin", "Tmax", "Trep", "Kr"};

namespace {

class PointSink : public CurveSink {
 public:
  explicit PointSink(std::vector<CurvePoint>& points) : points_(points) {}
  void Point(double x, double y) override { points_.push_back({x, y}); }

 private:
  std::vector<CurvePoint>& points_;
};

// The calculation state the window's fields would give, and the Calculate command's
// steps after the fields are read.
class CommandRun : public Calculation {
 public:
  RunResult Run(const RunSettings& settings) {
    const NetworkParameters& p = settings.parameters;
    jstart = p.start;
    jend = p.end;
    ntests = p.trials;
    nbars = p.intervals;
    repair_speed = p.restoration_intensity;
    ClampRepairSpeed(repair_speed);
    exp_repair = p.restoration;
    element_choice = p.element_choice;

    RunResult result;
    result.repair_speed = repair_speed;
    // The order matters: the trials need the paths, and the generator is set right before them so
    // that equal seeds repeat a run.
    FindPaths(jstart, jend, connectivity, 1);
    saved_paths = paths;
    random_source.set_state(settings.seed);
    Simulate(jstart, jend, ntests);

    const double bar_step = CheckedDiv(Tmax, nbars);
    double path_lambda[kPathRows];
    const int path_count = PathIntensities(paths, node_rates, link_rate, path_lambda);
    PointSink sink(result.curve);
    const double bar_sum =
        SampleCurve(path_lambda, path_count, Tmax, bar_step, exp_repair, bar_values, sink);
    double x = 0;
    for (int k = 0; k < nbars; ++k) {
      // The label is the bar's share of the trials, cut to a whole number: 1000 trials, height 0.2
      // and sum 0.6 give 333.
      const double share = CheckedDiv(CheckedMul(ntests, bar_values[k]), bar_sum);
      result.bars.push_back({x, bar_values[k], IntToStr(Trunc(share))});
      x = x + bar_step;
    }

    // Written as a negation so that NaN becomes 0 as well as a negative time.
    if (!(Tmin >= 0)) Tmin = 0;
    const double shown[5] = {Tc, Tmin, Tmax, exp_repair ? Trep : 0, exp_repair ? Kr : 0};
    for (int i = 0; i < 5; ++i) result.results[i] = FloatToStr(shown[i]);
    return result;
  }
};

}  // namespace

RunResult RunNetwork(const RunSettings& settings) {
  // The state is large (the trials' records): not on the stack.
  static CommandRun run;
  return run.Run(settings);
}
