// The report of the extended network 0 -> 8 after a run of 6000 trials, built from the
// main window's state (the exact analysis, all pairs, the terminals, the availability
// and the five best links to add included) and written as a PDF, after a run without
// restoration (0) and with it (1, the exact curve with restoration drawn too); as HTML;
// and the document alone.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "app/mfUnit.h"
#include "platform/application.h"
#include "platform/crt.h"
#include "report/report.h"
#include "report/report_output.h"

namespace {

TForm1* form = nullptr;

// The last run made with restoration on or off, from a fixed random state.
void RunWithRestoration(bool restoration) {
  if (form->CheckBox1->isChecked() == restoration) return;
  form->CheckBox1->setChecked(restoration);
  random_source.seed(2025);
  form->btnModelingClick(nullptr);
}

void WriteReport(benchmark::State& state, const QString& name) {
  QTemporaryDir dir;
  const QString path = dir.filePath(name);
  for (auto _ : state) SaveReport(*BuildReport(form->ReportState()), path);
}

void BM_ReportPdf(benchmark::State& state) {
  RunWithRestoration(state.range(0) != 0);
  WriteReport(state, QStringLiteral("report.pdf"));
  RunWithRestoration(false);
}
BENCHMARK(BM_ReportPdf)->ArgName("restoration")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReportHtml(benchmark::State& state) {
  WriteReport(state, QStringLiteral("report.html"));
}
BENCHMARK(BM_ReportHtml)->Unit(benchmark::kMillisecond);

// The document alone: the state, the analysis, the pictures recorded, the text.
void BM_ReportBuild(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(BuildReport(form->ReportState()));
}
BENCHMARK(BM_ReportBuild)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  TApplication application(argc, argv);
  Application = &application;
  application.Initialize();
  TForm1 main_window(nullptr);
  form = &main_window;
  main_window.CheckBox2->setChecked(true);
  random_source.seed(2025);
  main_window.btnModelingClick(nullptr);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
