// The main window: its controls and every handler. The calculation state and its
// steps come from the calculation core it holds.
#pragma once

#include <optional>

#include "calc/calculation.h"
#include "calc/importance_record.h"
#include "calc/run_record.h"
#include "model/network_file.h"
#include "model/network_tables.h"
#include "platform/chart.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "ui_mfUnit.h"

struct ReportInput;

class TForm1 : public TForm, public Ui::TForm1, public Calculation {
  Q_OBJECT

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
  void action_network_schemeClick(TObject* Sender);
  void btnModelingClick(TObject* Sender);
  void action_open_networkClick(TObject* Sender);
  void action_save_networkClick(TObject* Sender);
  void action_save_chartClick(TObject* Sender);
  void action_copy_resultsClick(TObject* Sender);
  void action_copy_chart_imageClick(TObject* Sender);
  void action_exact_analysisClick(TObject* Sender);
  void action_calculateClick(TObject* Sender);
  void action_manualClick(TObject* Sender);
  void action_printClick(TObject* Sender);
  void action_print_previewClick(TObject* Sender);
  void action_save_reportClick(TObject* Sender);

  // What a report shows now: the tables, the start and end node and the restoration
  // intensity as typed (a field that does not convert raises its error), the last run,
  // the terminals ticked in the analysis window when there is one.
  ReportInput ReportState();
  void action_seedClick(TObject* Sender);
  void action_choice_listClick(TObject* Sender);
  void action_choice_proportionalClick(TObject* Sender);
  // Opens the network file at `path` as "Открыть сеть…" opens the file chosen.
  void OpenNetwork(const QString& path);

  const ImportanceRecord& LastAnalysis() const { return last_analysis; }
  // Fills the analysis window from the fields, the tables and the last run.
  void FillAnalysisWindow(class Tform_analysis& window);

  // "&Правка": undo and redo of the changes to the network (ui/network_store.h).
  QMenu* menu_edit = nullptr;
  QAction* action_undo = nullptr;
  QAction* action_redo = nullptr;

 signals:
  // The exact analysis has taken a new record.
  void analysisTaken();
  // A run has finished and its results are shown.
  void runFinished();

 private:
  void BindHandlers();
  void SetUpChart();
  void SetUpContextMenus();
  void SetUpToolTips();
  void SetUpKeyboard();
  void SetUpRunOptions();
  void SetElementChoice(ElementChoice choice);
  // The random state set by the user, from which the next run starts; runs after it
  // continue the sequence. Empty: seeded from the clock at start-up.
  void SetSeed(std::optional<std::uint32_t> seed);
  // The lines of the run whose results are shown: "Начальное число", the choice.
  QStringList ShownRunLines(QChar separator) const;
  void SetUpNetworkHistory();
  // The topology check box shows a built-in matrix, without running its handler.
  void ShowTopologyOf(const ConnMatrix& matrix);
  // The results' tooltips say whether the run was made on the tables as they stand.
  void MarkResultsNetwork();
  bool ResultsFromOtherNetwork() const;
  // The read transfer's conversions and checks of the parameter fields, each value
  // stored into its reference as soon as it converts.
  void ConvertParameterFields(int& start, int& end, int& trials, int& intervals,
                              double& restoration_intensity);
  NetworkFile CurrentNetworkFile();
  void ApplyNetworkFile(const NetworkFile& file);

  // "Копировать изображение" of the chart's context menu.
  QAction* action_copy_chart_image = nullptr;

  // What the last successful run was made on, for the analysis window.
  RunRecord last_run;
  std::optional<std::uint32_t> set_seed;
  // The random state and the element choice of the run whose results are shown.
  std::optional<std::uint32_t> shown_seed;
  ElementChoice shown_choice = ElementChoice::kList;
  // The nodes' importance from the last exact analysis, for the scheme.
  ImportanceRecord last_analysis;
  // The cells of the Tables tab against the stored tables.
  class TablesView* tables_view = nullptr;
  // The tables the results and the chart on screen were computed on.
  std::optional<NetworkTables> results_tables;
  QString network_file_name;  // of the last network file opened or saved
};

extern TForm1* Form1;
