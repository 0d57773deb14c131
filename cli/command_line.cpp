#include "cli/command_line.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "calc/all_pairs.h"
#include "calc/calculation.h"
#include "calc/parameter_text.h"
#include "calc/repair_speed.h"
#include "calc/terminal_analysis.h"
#include "cli/console.h"
#include "cli/options.h"
#include "cli/output.h"
#include "model/network_file_load.h"
#include "platform/convert.h"
#include "platform/crt.h"
#include "platform/error_text.h"
#include "platform/errors.h"

namespace {

constexpr int kDone = 0;
constexpr int kBadArguments = 2;
constexpr int kBadFile = 3;
constexpr int kCalculationError = 4;

void PrintError(const QString& text) {
  WriteText(stderr, QStringLiteral("velmarin: %1\n").arg(text).toUtf8());
}

// A file's problem, kept apart from the calculation's errors for the exit code.
struct FileError {
  QString message;
};

// The network file's tables become the process-wide ones; its parameters, with the
// options converted as the window converts its fields, the run's.
RunSettings Settings(const Options& o) {
  NetworkFile file;
  try {
    // The file is held to the same upper limits as --trials and --intervals below.
    LoadNetworkFile(o.network, NetworkFileLimits{kMaxTrials, kMaxBars - 1}, file);
  } catch (const Exception& error) {
    throw FileError{error.Message()};
  }
  connectivity = file.connectivity;
  for (int n = 0; n < kNodeCount; ++n) node_rates[n] = file.node_intensities[n];
  link_rate = file.link_intensity;
  if (o.extended) SelectTopology(*o.extended);

  RunSettings s;
  NetworkParameters& p = s.parameters;
  p = file.parameters;
  // An option replaces the file's value only where it was given. Text that does not convert is a
  // fault of the arguments, so it leaves as UsageError with code 2.
  try {
    if (o.start) p.start = CheckedCount(*o.start, 0, kNodeCount - 1, "номер начального узла");
    if (o.end) p.end = CheckedCount(*o.end, 0, kNodeCount - 1, "номер конечного узла");
    if (o.trials)
      p.trials = CheckedCount(*o.trials, kNoLowerBound, kMaxTrials, "количество опытов");
    if (o.intervals)
      p.intervals = CheckedCount(*o.intervals, 0, kMaxBars - 1, "количество интервалов");
    if (o.restoration_intensity) p.restoration_intensity = StrToFloat(*o.restoration_intensity);
    if (o.seed) p.seed = CheckedSeed(*o.seed);
  } catch (const EConvertError& error) {
    throw UsageError{ErrorBoxText(error.Message())};
  }
  if (o.restoration) p.restoration = *o.restoration;
  if (o.choice) p.element_choice = *o.choice;
  if (!p.seed) random_source.seed(TimeSeconds());  // as the window starts
  // Without a given seed the state just set from the clock is recorded, so the settings name a
  // definite seed in either case and each point of a sweep starts from the same one.
  s.seed = p.seed.value_or(random_source.state());
  return s;
}

// Takes a snapshot of the process-wide tables, so it belongs after Settings. The clamp is applied
// to the input's own repair speed; the settings keep the value as given.
AnalysisInput AnalysisOf(const RunSettings& s) {
  AnalysisInput input;
  input.matrix = connectivity;
  for (int n = 0; n < kNodeCount; ++n) input.rates[n] = node_rates[n];
  input.link_rate = link_rate;
  input.start = s.parameters.start;
  input.end = s.parameters.end;
  input.repair_speed = s.parameters.restoration_intensity;
  ClampRepairSpeed(input.repair_speed);
  return input;
}

// The grid's values of one variation.
std::vector<double> GridValues(const Variation& v) {
  std::vector<double> values;
  for (int k = 0; k < v.steps; ++k) {
    // A single step stands at from and avoids 0 / 0. Otherwise f runs from 0 to 1: 0:10:5 gives 0,
    // 2.5, 5, 7.5, 10, and 1:100:3:log gives 1, 10, 100. The logarithmic form needs both bounds
    // above zero, which ParseVariation has checked.
    const double f = v.steps == 1 ? 0 : double(k) / (v.steps - 1);
    values.push_back(v.log ? v.from * std::pow(v.to / v.from, f) : v.from + (v.to - v.from) * f);
  }
  return values;
}

// These keys take whole numbers; Apply rounds their grid values and checks their range.
bool IsCount(const Variation& v) {
  return v.key == QLatin1String("trials") || v.key == QLatin1String("start") ||
         v.key == QLatin1String("end");
}

// The column name of a variation: node 3 gives node_intensity[3], the form in which --vary takes
// it.
QString KeyName(const Variation& v) {
  return v.node < 0 ? v.key : QStringLiteral("node_intensity[%1]").arg(v.node);
}

// Sets one varied value, as its text would set it; returns the text.
QString Apply(const Variation& v, double value, RunSettings& s) {
  NetworkParameters& p = s.parameters;
  if (IsCount(v)) {
    // Rounded to the nearest whole number, so trials=100:1000:4:log runs 100, 215, 464 and 1000
    // trials. A fine grid can therefore repeat a count. The range is checked only when the point
    // is reached, and a refusal there ends the whole sweep.
    const QString text = QString::number(std::llround(value));
    if (v.key == QLatin1String("trials"))
      p.trials = CheckedCount(text, kNoLowerBound, kMaxTrials, "количество опытов");
    else if (v.key == QLatin1String("start"))
      p.start = CheckedCount(text, 0, kNodeCount - 1, "номер начального узла");
    else
      p.end = CheckedCount(text, 0, kNodeCount - 1, "номер конечного узла");
    return text;
  }
  // The intensities of links and nodes go into the process-wide tables and not into s, which is
  // why Sweep puts the tables back before each point.
  if (v.key == QLatin1String("link_intensity"))
    link_rate = value;
  else if (v.key == QLatin1String("restoration_intensity"))
    p.restoration_intensity = value;
  else
    node_rates[v.node] = value;
  // The double is used as it is; the text only reports it.
  return FloatToStr(value);
}

// Shown on a terminal once the sweep has taken a second, or the milliseconds in
// VELMARIN_PROGRESS_AFTER_MS.
class SweepProgress {
 public:
  SweepProgress() : terminal_(IsTerminal(stderr)) {
    bool given = false;
    const int after = qEnvironmentVariableIntValue("VELMARIN_PROGRESS_AFTER_MS", &given);
    if (given && after >= 0) after_ms_ = after;
    clock_.start();
  }
  ~SweepProgress() {
    if (shown_) WriteText(stderr, "\n");
  }
  SweepProgress(const SweepProgress&) = delete;
  SweepProgress& operator=(const SweepProgress&) = delete;

  void Done(std::size_t done, std::size_t total) {
    if (!terminal_ || clock_.elapsed() < after_ms_) return;
    shown_ = true;
    const QString line = QStringLiteral("\rточка %1 из %2").arg(done).arg(total);
    WriteText(stderr, line.toUtf8());
  }

 private:
  bool terminal_;
  bool shown_ = false;
  qint64 after_ms_ = 1000;
  QElapsedTimer clock_;
};

// "0,3,5": the terminal nodes; the start is added as the analysis window adds it.
NodeSet TerminalsOf(const QString& text) {
  NodeSet set = 0;
  for (const QString& word : text.split(QLatin1Char(','))) {
    bool ok = false;
    const int node = word.trimmed().toInt(&ok);
    if (!ok || node < 0 || node >= kNodeCount)
      throw UsageError{
          QStringLiteral("--terminals %1: ожидаются номера узлов 0-9 через запятую").arg(text)};
    // One bit per node: "0,3,5" gives 1 + 8 + 32 = 41. A repeated node sets the same bit again,
    // while an empty word, as in "0,,3", does not convert and is refused.
    set |= NodeSet(1u << node);
  }
  return set;
}

// t* as the terminals and pairs tabs take it: the given time, else the pair's exact mean
// as their field shows it (where finite and positive), else 1000.
double TerminalTime(const Options& o, const NetworkAnalysis& pair) {
  if (o.time) return StrToFloat(*o.time);
  return std::isfinite(pair.mttf) && pair.mttf > 0 ? StrToFloat(FloatToStr(pair.mttf)) : 1000;
}

// Runs every combination of the grids' values, so grids of 3 and 4 values make 12 points. The
// output is collected in memory and returned only when all points have succeeded.
QByteArray Sweep(const Options& o, RunSettings base) {
  std::vector<std::vector<double>> grids;
  std::size_t total = 1;
  QStringList keys;
  for (const Variation& v : o.vary) {
    grids.push_back(GridValues(v));
    total *= grids.back().size();
    keys << KeyName(v);
  }
  // Copies of the tables as Settings left them, the ground on which each point is set up.
  const ConnMatrix tables = connectivity;
  double rates[kNodeCount];
  for (int n = 0; n < kNodeCount; ++n) rates[n] = node_rates[n];
  const double link = link_rate;

  QByteArray out = FormatSweepHeader(keys, o.format);
  SweepProgress progress;
  std::vector<std::size_t> index(grids.size(), 0);
  for (std::size_t done = 0; done < total; ++done) {
    // Start from the unvaried network and settings, so that nothing set for the previous point
    // carries over into this one.
    connectivity = tables;
    for (int n = 0; n < kNodeCount; ++n) node_rates[n] = rates[n];
    link_rate = link;
    RunSettings s = base;
    SweepPoint point;
    point.keys = keys;
    for (std::size_t g = 0; g < grids.size(); ++g)
      point.values << Apply(o.vary[g], grids[g][index[g]], s);
    point.seed = s.seed;
    point.result = RunNetwork(s);
    out += FormatSweepPoint(point, o.format);
    progress.Done(done + 1, total);
    // The last variation changes fastest.
    for (std::size_t g = grids.size(); g-- > 0;) {
      // Counts like an odometer: with grids of 2 and 3 values the indices go 0,0, 0,1, 0,2, 1,0. A
      // grid that has run out returns to 0 and the one before it advances.
      if (++index[g] < grids[g].size()) break;
      index[g] = 0;
    }
  }
  return out;
}

int Execute(const Options& o) {
  if (o.command == QLatin1String("--help")) {
    WriteOutput(QString(), UsageText().toUtf8());
    return kDone;
  }
  if (o.command == QLatin1String("--version")) {
    WriteOutput(QString(),
                QStringLiteral("velmarin %1\n").arg(QLatin1String(VELMARIN_VERSION)).toUtf8());
    return kDone;
  }
  // Stands outside the try below, so a refused file or argument goes on to RunCommandLine and is
  // not reported as a calculation error.
  const RunSettings settings = Settings(o);
  QByteArray bytes;
  try {
    if (o.command == QLatin1String("run")) {
      bytes = FormatRun(settings, RunNetwork(settings), o.format);
    } else if (o.command == QLatin1String("analyse")) {
      NetworkAnalysis analysis;
      AnalyseNetwork(AnalysisOf(settings), {}, analysis);
      std::optional<TerminalAnalysis> terminals;
      if (o.terminals) {
        // The start's bit is joined in: --terminals 3 with start 0 gives 8 | 1 = 9.
        const NodeSet chosen = TerminalsOf(*o.terminals) | NodeSet(1u << settings.parameters.start);
        AnalyseTerminals(AnalysisOf(settings), chosen, TerminalTime(o, analysis), {},
                         terminals.emplace());
      }
      // A null pointer tells the formatter that no terminals were asked for.
      bytes = FormatAnalysis(analysis, terminals ? &*terminals : nullptr, o.format);
      if (o.pairs) {
        AllPairs pairs;
        AnalyseAllPairs(AnalysisOf(settings), TerminalTime(o, analysis), {}, pairs);
        bytes += FormatAllPairs(pairs, o.format);
      }
    } else {
      bytes = Sweep(o, settings);
    }
  } catch (const EConvertError& error) {
    // What fails to convert during the calculation is still an argument, such as --time or a
    // varied count, so it ends with code 2 and not 4.
    throw UsageError{ErrorBoxText(error.Message())};
  } catch (const Exception& error) {
    PrintError(ErrorBoxText(error.Message()));
    return kCalculationError;
  }
  try {
    // Has its own try because a failure to write is a file problem, code 3, though the calculation
    // succeeded.
    WriteOutput(o.output, bytes);
  } catch (const Exception& error) {
    throw FileError{error.Message()};
  }
  return kDone;
}

}  // namespace

// Only the first argument decides, and it must equal a command exactly; a network file's name
// there gives false.
bool IsCommandLine(int argc, char** argv) {
  if (argc < 2) return false;
  for (const char* command : {"run", "analyse", "sweep", "--help", "--version"})
    if (std::strcmp(argv[1], command) == 0) return true;
  return false;
}

int RunCommandLine(int argc, char** argv) {
  // Comes first so that messages of the parsing already reach the attached console.
  PrepareStandardStreams();
  QCoreApplication application(argc, argv);
  // Before ParseOptions, which already converts the numbers of --vary.
  ReadSeparatorsFromLocale();
  const QStringList arguments = QCoreApplication::arguments().mid(1);
  try {
    return Execute(ParseOptions(arguments));
  } catch (const UsageError& error) {
    PrintError(error.message);
    WriteText(stderr, UsageText().toUtf8());
    return kBadArguments;
  } catch (const FileError& error) {
    PrintError(ErrorBoxText(error.message));
    return kBadFile;
  }
}
