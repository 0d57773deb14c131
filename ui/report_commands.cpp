// "Сохранить отчёт…", "Предварительный просмотр…" and "Печать…": the report of the
// network, the last run and the exact analysis as a file, on screen or on paper.
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "app/mfUnit.h"
#include "calc/repair_speed.h"
#include "model/repair_intensities.h"
#include "platform/convert.h"
#include "platform/events.h"
#include "platform/file_dialog.h"
#include "report/report.h"
#include "report/report_output.h"
#include "ui/analysis_progress.h"
#include "ui/analysis_window.h"

namespace {

const QString kFilters =
    QStringLiteral("Документ PDF (*.pdf);;Веб-страница HTML (*.html *.htm);;Текст ODF (*.odt)");

// Applied before any dialog opens, so the print and preview dialogs start from the report's page
// settings.
void SetUpPrinter(QPrinter& printer, const QString& title) {
  SetUpReportPage(printer);
  printer.setDocName(title);
}

// The report of the state, its exact figures under the progress window of a long
// calculation: "Отмена" raises ECalculationCancelled and no dialog follows.
std::unique_ptr<ReportDocument> BuildWithProgress(QWidget* owner, ReportInput input) {
  // Must outlive BuildReport, which receives its keep_going callback. The input is taken by value,
  // so the callback is set on this copy alone.
  AnalysisProgress progress(owner);
  input.keep_going = progress.keep_going();
  return BuildReport(input);
}

}  // namespace

// Gathers two things that may disagree: the network as the form holds it now, and the last run
// with the settings it was made with. The flags on_this_network and matches_analysis record how
// far they agree.
ReportInput TForm1::ReportState() {
  ReportInput input;
  input.date = QDate::currentDate();
  AnalysisInput& n = input.network;
  n.start = StrToInt(edit_jstart->Text());
  n.end = StrToInt(edit_jend->Text());
  n.repair_speed = StrToFloat(edit_repair_speed->Text());
  // Clamped in place before use, so the analysis and the comparison with the last run below see
  // the same speed.
  ClampRepairSpeed(n.repair_speed);
  n.matrix = connectivity;
  std::copy(std::begin(node_rates), std::end(node_rates), std::begin(n.rates));
  n.link_rate = link_rate;
  input.repair = repair_intensities;
  // The terminals as the analysis window has them ticked, once it has been opened.
  if (const auto* window = findChild<Tform_analysis*>(QStringLiteral("form_analysis")))
    input.terminals = window->Terminals();
  // A null result means there is no analysis for exactly this network and these terminals; the
  // tint is then left unset. Otherwise it points to kNodeCount values, one per node.
  if (const double* tint = last_analysis.For(connectivity, node_rates, link_rate, n.start, n.end)) {
    input.tinted = true;
    std::copy(tint, tint + kNodeCount, std::begin(input.tint));
  }
  // From here on everything describes a run; without a valid one input.run stays empty.
  if (!last_run.valid) return input;

  ReportRun& run = input.run.emplace();
  run.start = last_run.start;
  run.end = last_run.end;
  run.trials = last_run.ntests;
  run.intervals = bgChart->Series(0)->Count();
  run.restoration = last_run.exp_repair;
  run.restoration_intensity = last_run.repair_speed;
  // Trep and Kr count only for a run with restoration; otherwise zeros go in, whatever the members
  // hold.
  const double shown[5] = {Tc, Tmin, Tmax, run.restoration ? Trep : 0, run.restoration ? Kr : 0};
  std::copy(std::begin(shown), std::end(shown), std::begin(run.results));
  // The run's own repair settings are passed back to it, so only the network and the terminals can
  // differ. The next call passes the present settings instead: after a run without restoration,
  // switching restoration on can leave this flag true and make the other false.
  run.on_this_network = last_run.Matches(connectivity, node_rates, link_rate, n.start, n.end,
                                         last_run.exp_repair, last_run.repair_speed);
  run.matches_analysis = last_run.Matches(connectivity, node_rates, link_rate, n.start, n.end,
                                          exp_repair, n.repair_speed);
  // Takes the first ntests times of that run, not the number now in the edit field.
  run.times.assign(trial_times, trial_times + last_run.ntests);
  run.chart = bgChart;
  return input;
}

void TForm1::action_save_reportClick(TObject*) {
  const std::unique_ptr<ReportDocument> report = BuildWithProgress(this, ReportState());
  const QString path = AskFileToSave(this, QStringLiteral("Сохранить отчёт"), kFilters);
  // An empty path means the file dialog was dismissed; the report is dropped and nothing is
  // written.
  if (path.isEmpty()) return;
  SaveReport(*report, path);
}

void TForm1::action_printClick(TObject*) {
  const std::unique_ptr<ReportDocument> report = BuildWithProgress(this, ReportState());
  QPrinter printer(QPrinter::HighResolution);
  SetUpPrinter(printer, report->Document().metaInformation(QTextDocument::DocumentTitle));
  // The dialog edits this same printer, so the user's choices reach PrintReport without being
  // copied.
  QPrintDialog dialog(&printer, this);
  dialog.setObjectName(QStringLiteral("PrintDialog"));
  dialog.setWindowTitle(QStringLiteral("Печать отчёта"));
  if (dialog.exec() != QDialog::Accepted) return;
  PrintReport(*report, printer);
}

void TForm1::action_print_previewClick(TObject*) {
  const std::unique_ptr<ReportDocument> report = BuildWithProgress(this, ReportState());
  QPrinter printer(QPrinter::HighResolution);
  SetUpPrinter(printer, report->Document().metaInformation(QTextDocument::DocumentTitle));
  QPrintPreviewDialog preview(&printer, this);
  preview.setObjectName(QStringLiteral("PrintPreviewDialog"));
  preview.setWindowTitle(QStringLiteral("Предварительный просмотр отчёта"));
  // The preview asks for its pages again whenever its settings change, so one report may be
  // painted several times. The lambda holds it by reference, which works because exec() returns
  // before the report goes out of scope.
  QObject::connect(
      &preview, &QPrintPreviewDialog::paintRequested, &preview,
      [&report](QPrinter* target) { HandleEvent([&] { PrintReport(*report, *target); }); });
  preview.exec();
}
