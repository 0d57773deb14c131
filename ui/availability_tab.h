// The analysis window's "Готовность" tab: availability with repair between the start
// and the end node, exact, with a simulation of the same model beside it.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QWidget>
#include <vector>

#include "calc/availability.h"
#include "calc/availability_simulation.h"
#include "calc/network_analysis.h"
#include "platform/forms.h"

class QCustomPlot;
class Tform_analysis;

class AvailabilityTab : public QWidget {
  Q_OBJECT
 public:
  AvailabilityTab(const AnalysisInput& input, QWidget* parent);

  // The figures again from the repair intensities as stored.
  void Recalculate();
  // Every figure as text: `separator` between fields, numbers to 17 digits.
  QString Report(QChar separator) const;

  void edit_repair_allExit(TObject* Sender);
  void repair_tableEdited(TObject* Sender);
  void combo_time_unitChange(TObject* Sender);
  void btnSimulateAvailabilityClick(TObject* Sender);
  void btnCopyAvailabilityClick(TObject* Sender);
  void btnSaveAvailabilityClick(TObject* Sender);

  QLineEdit* edit_repair_all;
  QTableWidget* repair_table;
  TStaticText* text_availability;
  TStaticText* text_downtime;
  TStaticText* text_failure_frequency;
  QComboBox* combo_time_unit;
  QCustomPlot* chart_availability;
  QLineEdit* edit_availability_horizon;
  QLineEdit* edit_availability_runs;
  TButton* btnSimulateAvailability;
  TStaticText* text_availability_simulation;
  TButton* btnCopyAvailability;
  TButton* btnSaveAvailability;

 private:
  double ElementRepair(int e) const;
  void FillTable();
  void FillTexts();
  void FillChart();
  void DropSimulation();

  ReachDiagram diagram_;
  int start_ = 0;
  int end_ = 0;
  std::vector<double> mu_;
  AvailabilityFigures figures_;
  bool has_simulation_ = false;
  AvailabilityEstimate simulation_;
  double simulation_horizon_ = 0;
  bool filling_ = false;
};

// Adds the tab to the window's tabs, on the network and the pair of `input`.
void AddAvailabilityTab(Tform_analysis& window, const AnalysisInput& input);

// "Интенсивность восстановления…" of the scheme's menu: node `node`, or the link
// node-node2 when node2 ≥ 0.
void AskRepairIntensity(QWidget* parent, int node, int node2);
