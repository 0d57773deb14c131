// What the commands write: text, JSON or CSV; through a temporary file that replaces
// the output file only when the command has succeeded.
#pragma once

#include <QByteArray>
#include <QString>

#include "calc/all_pairs.h"
#include "calc/network_analysis.h"
#include "calc/terminal_analysis.h"
#include "cli/options.h"
#include "cli/run_command.h"

QByteArray FormatRun(const RunSettings& settings, const RunResult& result, OutputFormat format);
// Every pair's figures, as the pairs tab copies them; after the analysis (JSON: one more
// object on its own).
QByteArray FormatAllPairs(const AllPairs& pairs, OutputFormat format);
// `terminals`: the figures of the chosen terminals, or null.
QByteArray FormatAnalysis(const NetworkAnalysis& analysis, const TerminalAnalysis* terminals,
                          OutputFormat format);

// A sweep's point: the values varied, as written, and the run's results.
struct SweepPoint {
  QStringList keys;
  QStringList values;
  std::uint32_t seed = 0;
  RunResult result;
};
QByteArray FormatSweepHeader(const QStringList& keys, OutputFormat format);
QByteArray FormatSweepPoint(const SweepPoint& point, OutputFormat format);

// Raises an Exception naming the file when it cannot be written.
void WriteOutput(const QString& path, const QByteArray& bytes);
