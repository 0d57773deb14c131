// The analysis window's "Готовность" tab: availability with repair between the start
// and the end node, for the terminals chosen on the "Терминалы" tab, or over all pairs,
// exact, with a simulation of the same model beside it.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QWidget>
#include <memory>
#include <vector>

#include "calc/availability.h"
#include "calc/availability_pairs.h"
#include "calc/availability_simulation.h"
#include "calc/network_analysis.h"
#include "platform/forms.h"

class QCPAxisRect;
class QCPItemText;
class QCPLegend;
class QCustomPlot;
class QLabel;
class Tform_analysis;

class AvailabilityTab : public QWidget {
  Q_OBJECT
 public:
  // The items of combo_availability_scope.
  enum Scope { kPair, kTerminals, kAllPairs };

  // `pair`: the pair's diagram when the analysis has built it for this input; built here
  // otherwise.
  AvailabilityTab(const AnalysisInput& input, QWidget* parent,
                  std::shared_ptr<const ReachDiagram> pair = nullptr);
  // No handler runs while the controls go (a field that loses the focus then).
  ~AvailabilityTab() override;

  // The figures again from the repair intensities as stored.
  void Recalculate();
  // Every figure as text: `separator` between fields, numbers to 17 digits.
  QString Report(QChar separator) const;
  // The terminals of the scope "Терминалы" (bit n for node n; the start is added).
  void SetTerminals(NodeSet terminals);

  void edit_repair_allExit(TObject* Sender);
  void repair_tableEdited(TObject* Sender);
  void combo_time_unitChange(TObject* Sender);
  void combo_availability_scopeChange(TObject* Sender);
  void btnSimulateAvailabilityClick(TObject* Sender);
  void btnCopyAvailabilityClick(TObject* Sender);
  void btnSaveAvailabilityClick(TObject* Sender);

  QComboBox* combo_availability_scope;
  QLineEdit* edit_repair_all;
  QTableWidget* repair_table;
  TStaticText* text_availability;
  TStaticText* text_downtime;
  TStaticText* text_failure_frequency;
  QComboBox* combo_time_unit;
  // Two graphs: the exact curves above, the simulation below (chart_simulation_rect).
  QCustomPlot* chart_availability;
  QCPAxisRect* chart_simulation_rect;
  QLineEdit* edit_availability_horizon;
  QLineEdit* edit_availability_runs;
  TButton* btnSimulateAvailability;
  TStaticText* text_availability_simulation;
  TButton* btnCopyAvailability;
  TButton* btnSaveAvailability;

 private:
  void Follow();  // the stored intensities changed (an edit, undo, redo, a file)
  void SelectDiagram();
  void FillTable();
  void FillTexts();
  void SetUpChart();
  void FillChart();
  void DropSimulation();
  QString ScopeLabel() const;

  AnalysisInput input_;
  int start_ = 0;
  int end_ = 0;
  Scope scope_ = kPair;
  NodeSet terminals_ = 0;
  std::shared_ptr<const ReachDiagram> pair_diagram_;
  ReachDiagram terminals_diagram_;
  NodeSet terminals_built_ = 0;   // the set terminals_diagram_ is of; 0: none yet
  ReachDiagram weakest_diagram_;  // all pairs: the weakest pair's, for its figures
  int weakest_built_ = -1;        // start · 10 + end of weakest_diagram_; -1: none yet
  PairsAvailability pairs_;
  const ReachDiagram* diagram_ = nullptr;  // of the scope; all pairs: the weakest pair's
  std::vector<double> mu_;
  RepairIntensities used_;  // the stored intensities the figures are of
  double shown_all_ = 0;    // the common intensity edit_repair_all was given
  AvailabilityFigures figures_;
  bool has_simulation_ = false;
  AvailabilityEstimate simulation_;
  double simulation_horizon_ = 0;
  bool filling_ = false;
  QLabel* label_availability_ = nullptr;
  QCPLegend* simulation_legend_ = nullptr;
  QCPItemText* simulation_note_ = nullptr;
};

// Adds the tab to the window's tabs, on the network and the pair of `input`; its
// terminals follow the window's "Терминалы" tab.
void AddAvailabilityTab(Tform_analysis& window, const AnalysisInput& input,
                        std::shared_ptr<const ReachDiagram> pair = nullptr);

// "Интенсивность восстановления…" of the scheme's menu: node `node`, or the link
// node-node2 when node2 ≥ 0; stored as an undo step.
void AskRepairIntensity(QWidget* parent, int node, int node2);
