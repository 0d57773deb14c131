// The menu command "Точный расчёт…": the network as it stands, the nodes and the
// restoration intensity as typed, the last run when it was made on them. The nodes'
// importance is kept for the scheme.
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/mfUnit.h"
#include "calc/repair_speed.h"
#include "platform/convert.h"
#include "ui/advisor_tab.h"
#include "ui/analysis_chart.h"
#include "ui/analysis_progress.h"
#include "ui/analysis_window.h"
#include "ui/availability_tab.h"

void TForm1::action_exact_analysisClick(TObject*) {
  AnalysisInput input;
  input.start = StrToInt(edit_jstart->Text());
  input.end = StrToInt(edit_jend->Text());
  input.repair_speed = StrToFloat(edit_repair_speed->Text());
  ClampRepairSpeed(input.repair_speed);
  input.matrix = connectivity;
  for (int n = 0; n < kNodeCount; ++n) input.rates[n] = node_rates[n];
  input.link_rate = link_rate;

  const bool same = last_run.Matches(connectivity, node_rates, link_rate, input.start, input.end,
                                     exp_repair, input.repair_speed);
  NetworkAnalysis analysis;
  AnalysisCurves curves;
  {
    AnalysisProgress progress(this);
    AnalyseNetwork(input, progress.keep_going(), analysis);
    std::vector<double> times;
    if (same) times.assign(trial_times, trial_times + last_run.ntests);
    std::sort(times.begin(), times.end());
    ComputeAnalysisCurves(input, same && last_run.exp_repair, RunCurveEnd(times),
                          progress.keep_going(), curves);
  }
  last_analysis.Take(input, analysis);
  emit analysisTaken();

  RunFigures run;
  if (same) {
    run.Tc = Tc;
    run.ntests = last_run.ntests;
    run.exp_repair = last_run.exp_repair;
    run.times = trial_times;
    run.interval = ConfidenceInterval95(trial_times, last_run.ntests);
    run.seed = last_run.seed;
    run.element_choice = last_run.element_choice;
  }
  Tform_analysis window(this);
  window.SetInput(input);
  AddAvailabilityTab(window, input);
  window.ShowAnalysis(analysis, same ? &run : nullptr, &curves);
  // The advisor at t* = the mean time to failure; after it has added a link, the
  // window shows the network as stored.
  const double t_star = std::isfinite(analysis.mttf) && analysis.mttf > 0 ? analysis.mttf : 1;
  TAdvisorTab* advisor = AddAdvisorTab(&window, input.start, input.end, t_star);
  connect(advisor, &TAdvisorTab::applied, &window, [&] {
    input.matrix = connectivity;
    {
      AnalysisProgress progress(&window);
      AnalyseNetwork(input, progress.keep_going(), analysis);
    }
    last_analysis.Take(input, analysis);
    emit analysisTaken();
    window.SetInput(input);
    window.ShowAnalysis(analysis, nullptr);
  });
  window.ShowModal();
}
