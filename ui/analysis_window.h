// The exact analysis window: the exact figures of the network beside the last run's
// estimate, the curves, the items' importance; copy and save them.
#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>

#include "calc/network_analysis.h"
#include "calc/network_elements.h"
#include "calc/restoration_curve.h"
#include "calc/run_record.h"
#include "calc/terminal_analysis.h"
#include "platform/forms.h"

class QCustomPlot;
class PairsTab;

// "узел 3", "связь 2-1".
QString ItemName(const FailureItem& item);

// The last run as the window shows it, when it was made on the network analysed.
struct RunFigures {
  double Tc = 0;
  MeanInterval interval;
  int ntests = 0;
  bool exp_repair = false;
  const double* times = nullptr;  // ntests failure times
  std::uint32_t seed = 0;
  ElementChoice element_choice = ElementChoice::kList;
};

class Tform_analysis : public TForm {
  Q_OBJECT
 public:
  explicit Tform_analysis(QWidget* owner);

  // Fills the window; `run` is null when there is no run for this network; `curves`
  // (the chart's curves up to the run's end, with restoration when the run had it)
  // null draws the analysis's own.
  void ShowAnalysis(const NetworkAnalysis& analysis, const RunFigures* run,
                    const AnalysisCurves* curves = nullptr);
  // After a change the window could not follow: says why, the figures kept.
  void ShowNotUpdated(const QString& why);
  // The network the terminals tab calculates on: its start and end are the analysis's.
  void SetInput(const AnalysisInput& input);
  // The terminals ticked on the "Терминалы" tab.
  NodeSet Terminals() const;

  void btnCopyClick(TObject* Sender);
  void btnSaveClick(TObject* Sender);
  void btn_closeClick(TObject* Sender);
  void TerminalsChange(TObject* Sender);
  void btn_terminals_allClick(TObject* Sender);
  void btn_terminals_endsClick(TObject* Sender);

  TStaticText* text_summary;
  TStaticText* text_exact_mttf;
  TStaticText* text_exact_mttf_repair;
  TStaticText* text_paths_mttf;
  TStaticText* text_mc_tc;
  TStaticText* text_mc_seed;  // the run's random state and element choice
  TStaticText* text_mc_note;  // why the run's estimate differs, when it does
  QCustomPlot* chart_analysis;
  QTableWidget* ImportanceTable;
  TStaticText* text_importance_time;  // the t at which the importance is computed
  TButton* btnCopy;
  TButton* btnSave;
  TButton* btn_close;
  QTabWidget* analysis_tabs;
  PairsTab* pairs_tab;  // "Все пары"
  // The terminals tab.
  QCheckBox* terminal[kNodeCount];  // terminal_0 ... terminal_9
  TButton* btn_terminals_all;       // "Все узлы"
  TButton* btn_terminals_ends;      // "Только начало и конец"
  QLineEdit* edit_terminal_time;    // t*
  TStaticText* text_terminal_r;
  TStaticText* text_terminal_mttf;
  QCustomPlot* chart_terminals;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* TerminalsPage();
  void SetTerminals(NodeSet terminals);
  void FillTerminals();
  void FillChart();
  void FillTable();
  void FillNote();
  // All figures as text: `separator` between fields, numbers to 17 digits.
  QString Report(QChar separator) const;

  NetworkAnalysis analysis_;
  AnalysisInput input_;
  TerminalAnalysis terminals_;
  bool filling_ = false;  // the check boxes set by the program
  bool has_run_ = false;
  AnalysisCurves curves_;  // empty t: the analysis's own curves
  RunFigures run_;
  std::vector<double> run_times_;  // sorted
};
