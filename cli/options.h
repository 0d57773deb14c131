// The command line's words: the command, its network file and its options.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "calc/element_choice.h"

// Bad arguments: exit code 2 with this one-line message and the usage.
struct UsageError {
  QString message;
};

enum class OutputFormat { kText, kJson, kCsv };

// KEY=FROM:TO:STEPS[:log] of a sweep.
struct Variation {
  QString key;  // link_intensity, node_intensity[N], trials, restoration_intensity, start, end
  int node = -1;
  double from = 0;
  double to = 0;
  int steps = 0;
  bool log = false;
};

struct Options {
  QString command;  // run, analyse, sweep, --help, --version
  QString network;
  // Texts as typed, converted as the window converts its fields.
  std::optional<QString> trials, intervals, start, end, restoration_intensity, seed;
  // analyse: the terminals as typed ("0,3,5") and the time t* of their figures.
  std::optional<QString> terminals, time;
  bool pairs = false;  // analyse: every pair's figures at t* too
  std::optional<bool> restoration;
  std::optional<bool> extended;
  std::optional<ElementChoice> choice;
  OutputFormat format = OutputFormat::kText;
  QString output;
  std::vector<Variation> vary;
};

// Raises UsageError.
Options ParseOptions(const QStringList& arguments);

QString UsageText();
