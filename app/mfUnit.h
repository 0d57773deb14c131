// The main window: its controls, the calculation state and every handler and
// calculation step. The steps are defined in the folders of their subsystems.
#pragma once

#include "calc/failure_items.h"
#include "calc/paths.h"
#include "calc/run_record.h"
#include "model/network.h"
#include "platform/chart.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "ui_mfUnit.h"

constexpr int kMaxTrials = 20000;
constexpr int kMaxBars = 500;

class TForm1 : public TForm, public Ui::TForm1 {
  Q_OBJECT
  friend class TForm1Probe;  // tests read the calculation state

 public:
  explicit TForm1(QWidget* owner);

  // Transfer between the fields and the state: non-zero reads, zero writes.
  void UpdateData(int read);

  // Handlers, each receiving the sending control.
  void CheckBox1Click(TObject* Sender);
  void CheckBox2Click(TObject* Sender);
  void TabSheet2Show(TObject* Sender);
  void Button1Click(TObject* Sender);
  void N3Click(TObject* Sender);
  void N4Click(TObject* Sender);
  void btnModelingClick(TObject* Sender);
  void action_exact_analysisClick(TObject* Sender);

  // Calculation steps.
  int NextNeighbour(int node, int from, const ConnMatrix& matrix, int size);
  int FindPaths(int node, int end, const ConnMatrix& matrix, int first);
  int ListFailureItems(int& link_count, FailureItem* items);
  void Simulate(int jstart, int jend, int ntests);
  void FailRandomItem(ConnMatrix& matrix, FailureItem* list, double& intensity_sum, int count);

 private:
  void BindHandlers();
  void SetUpChart();

  // The calculation state, in declaration order.
  int jstart = 0;
  int jend = 0;
  int nbars = 0;
  int ntests = 0;
  double repair_speed = 0;
  double Tc = 0;
  double Tmax = 0;
  double Tmin = 0;
  double Trep = 0;
  double Kr = 0;
  double lambda_cur = 0;
  bool exp_repair = false;
  int node_listed[kNodeCount] = {};
  int link_listed[kNodeCount][kNodeCount] = {};
  ConnMatrix work_matrix = {};
  PathTable paths = {};
  PathTable saved_paths = {};
  double bar_values[kMaxBars] = {};
  // Failure time of every trial of the last run, in trial order, kept after the run
  // for the confidence interval of Tc.
  double trial_times[kMaxTrials] = {};
  // What the last successful run was made on, for the analysis window.
  RunRecord last_run;
};

extern TForm1* Form1;
