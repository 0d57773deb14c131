/*
 * Builds the report by opening one edit block, writing the title and then running the section
 * functions in table order on the same document. Calculated lets a section write down a refused
 * calculation in its own place and go on.
 */
#include "report/report.h"

#include "calc/progress.h"

namespace {

const ReportSection kSections[] = {NetworkSection, RunSection, AnalysisSection, MethodsSection};

}  // namespace

std::unique_ptr<ReportDocument> BuildReport(const ReportInput& input) {
  auto report = std::make_unique<ReportDocument>();
  report->BeginContent();
  report->Title(
      QStringLiteral("Отчёт о расчёте надёжности сети"),
      {QStringLiteral("Программа: Velmarin, версия %1").arg(QStringLiteral(VELMARIN_VERSION)),
       QStringLiteral("Дата: %1").arg(input.date.toString(QStringLiteral("dd.MM.yyyy")))});
  for (ReportSection section : kSections) section(input, *report);
  report->EndContent();
  return report;
}

bool Calculated(const std::function<void()>& calculate, const QString& heading,
                ReportDocument& report) {
  try {
    calculate();
    return true;
  } catch (const ECalculationCancelled&) {
    // A cancel has to end the whole build, so it must not turn into a refusal text in the report.
    throw;
  } catch (const Exception& refused) {
    report.Subheading(heading);
    report.Paragraph(QStringLiteral("Расчёт не выполняется: %1").arg(refused.Message()));
    return false;
  }
}
