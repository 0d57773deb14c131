// The menu command "Точный расчёт…": one analysis window, owned by the main window and
// not modal, filled from the network as it stands, the nodes and the restoration
// intensity as typed, the last run when it was made on them. While it is shown it
// follows every change of the stored tables and every new run. The nodes' importance
// is kept for the scheme.
#include <QApplication>
#include <QTabBar>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "app/mfUnit.h"
#include "calc/repair_speed.h"
#include "model/network_events.h"
#include "platform/convert.h"
#include "ui/advisor_tab.h"
#include "ui/analysis_chart.h"
#include "ui/analysis_progress.h"
#include "ui/analysis_window.h"
#include "ui/availability_tab.h"

namespace {

constexpr int kRetryMs = 100;

// Refreshes the window once after any number of changes, from the event loop (a change
// may come from a tab of the window itself), never inside a refresh.
class AnalysisFollower : public QObject {
 public:
  AnalysisFollower(TForm1* main, Tform_analysis* window) : QObject(window), window_(window) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this, main] {
      if (!window_->isVisible()) return;
      // Not inside another calculation or dialog (a tab's own may be running): after it.
      if (busy_ || QApplication::activeModalWidget()) {
        timer_.start(kRetryMs);
        return;
      }
      busy_ = true;
      try {
        main->FillAnalysisWindow(*window_);
      } catch (const ECalculationCancelled&) {
        window_->ShowNotUpdated(QStringLiteral("расчёт прерван"));
      } catch (const Exception& error) {
        window_->ShowNotUpdated(error.Message());
      }
      busy_ = false;
    });
    connect(&network_events(), &NetworkEvents::changed, this, [this] { timer_.start(0); });
    connect(main, &TForm1::runFinished, this, [this] { timer_.start(0); });
  }

 private:
  Tform_analysis* window_;
  QTimer timer_;
  bool busy_ = false;
};

}  // namespace

void TForm1::FillAnalysisWindow(Tform_analysis& window) {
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
  // The availability tab weighs the pair's diagram: where the analysis did without one,
  // it is built here, under the same progress window.
  std::shared_ptr<const ReachDiagram> pair;
  {
    AnalysisProgress progress(window.isVisible() ? static_cast<QWidget*>(&window) : this);
    AnalyseNetwork(input, progress.keep_going(), analysis);
    pair = analysis.diagram;
    if (!pair) {
      auto built = std::make_shared<ReachDiagram>();
      built->BuildPair(input.matrix, input.start, input.end, input.rates, input.link_rate,
                       progress.keep_going());
      pair = std::move(built);
    }
    // The restoration curve asks the diagram; the exact curve takes the analysis's way.
    const bool restoration = same && last_run.exp_repair;
    std::vector<double> times;
    if (same) times.assign(trial_times, trial_times + last_run.ntests);
    std::sort(times.begin(), times.end());
    ComputeAnalysisCurves(input, restoration, RunCurveEnd(times), progress.keep_going(), curves,
                          restoration ? pair.get() : analysis.diagram.get());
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
  window.SetInput(input);
  window.ShowAnalysis(analysis, same ? &run : nullptr, &curves);
  // The availability tab is made again for this network, in its place; the advisor's,
  // which reads the stored tables whenever it is asked, stays while the nodes do. The
  // page shown is kept.
  QTabWidget* tabs = window.analysis_tabs;
  const int page = tabs->currentIndex();
  auto replace = [&](QWidget* old, const std::function<void()>& add) {
    const int at = old ? tabs->indexOf(old) : tabs->count();
    if (old) {
      tabs->removeTab(at);
      old->setParent(nullptr);  // out of the window's children at once
      old->deleteLater();
    }
    add();
    tabs->tabBar()->moveTab(tabs->count() - 1, at);
  };
  replace(window.findChild<AvailabilityTab*>(), [&] { AddAvailabilityTab(window, input, pair); });
  // The advisor at t* = the mean time to failure.
  const QVariant nodes = QList<QVariant>{input.start, input.end};
  auto* advisor = window.findChild<TAdvisorTab*>();
  if (!advisor || window.property("advisor_nodes") != nodes) {
    const double t_star = std::isfinite(analysis.mttf) && analysis.mttf > 0 ? analysis.mttf : 1;
    replace(advisor, [&] { AddAdvisorTab(&window, input.start, input.end, t_star); });
    window.setProperty("advisor_nodes", nodes);
  }
  tabs->setCurrentIndex(page);
}

void TForm1::action_exact_analysisClick(TObject*) {
  auto* window = findChild<Tform_analysis*>(QStringLiteral("form_analysis"));
  if (!window) {
    auto fresh = std::make_unique<Tform_analysis>(this);
    FillAnalysisWindow(*fresh);  // a field that does not convert: its box and no window
    window = fresh.release();
    new AnalysisFollower(this, window);
  } else {
    FillAnalysisWindow(*window);
  }
  window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  window->show();
  window->raise();
  window->activateWindow();
}
