#include "report/report.h"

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
