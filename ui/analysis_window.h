// The exact analysis window: the exact figures of the network beside the last run's
// estimate, the curves, the items' importance; copy and save them.
#pragma once

#include <QTableWidget>

#include "calc/network_analysis.h"
#include "calc/network_elements.h"
#include "calc/run_record.h"
#include "platform/forms.h"

class QCustomPlot;

// "узел 3", "связь 2-1".
QString ItemName(const FailureItem& item);

// The last run as the window shows it, when it was made on the network analysed.
struct RunFigures {
  double Tc = 0;
  MeanInterval interval;
  int ntests = 0;
  bool exp_repair = false;
  const double* times = nullptr;  // ntests failure times
};

class Tform_analysis : public TForm {
  Q_OBJECT
 public:
  explicit Tform_analysis(QWidget* owner);

  // Fills the window; `run` is null when there is no run for this network.
  void ShowAnalysis(const NetworkAnalysis& analysis, const RunFigures* run);

  void btnCopyClick(TObject* Sender);
  void btnSaveClick(TObject* Sender);
  void btn_closeClick(TObject* Sender);

  TStaticText* text_summary;
  TStaticText* text_exact_mttf;
  TStaticText* text_exact_mttf_repair;
  TStaticText* text_paths_mttf;
  TStaticText* text_mc_tc;
  TStaticText* text_mc_note;  // why the run's estimate differs, when it does
  QCustomPlot* chart_analysis;
  QTableWidget* ImportanceTable;
  TButton* btnCopy;
  TButton* btnSave;
  TButton* btn_close;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FillChart();
  void FillTable();
  // All figures as text: `separator` between fields, numbers to 17 digits.
  QString Report(QChar separator) const;

  NetworkAnalysis analysis_;
  bool has_run_ = false;
  RunFigures run_;
  std::vector<double> run_times_;  // sorted
};
