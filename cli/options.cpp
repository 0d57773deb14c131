/*
 * Turns the argument list into Options and refuses what does not fit the command, by throwing
 * UsageError. Most values stay text here and are converted later, when they are laid over the
 * network file; the format, the element choice and the variations are interpreted at once. Options
 * and the file name may come in any order after the command, and a repeated option replaces the
 * earlier one, except --vary, which adds up.
 */
#include "cli/options.h"

#include <QRegularExpression>
#include <cmath>

#include "platform/convert.h"
#include "platform/errors.h"

namespace {

// Marked noreturn, so callers may rely on nothing after it being run.
[[noreturn]] void Fail(const QString& message) {
  throw UsageError{message};
}

Variation ParseVariation(const QString& text) {
  // Compiled once. Group 1 is the key, 2 the node's digit, 3 to 5 the bounds and steps, 6 the :log
  // suffix. So node_intensity[3]=1:100:3:log gives node 3, from 1, to 100, 3 steps, logarithmic.
  static const QRegularExpression form(QStringLiteral(
      R"(^(link_intensity|node_intensity\[([0-9])\]|trials|restoration_intensity|start|end)=([^:]+):([^:]+):([^:]+)(:log)?$)"));
  const QRegularExpressionMatch match = form.match(text);
  if (!match.hasMatch())
    Fail(QStringLiteral("--vary %1: ожидается KEY=FROM:TO:STEPS[:log]").arg(text));
  Variation v;
  v.key = match.captured(1);
  if (match.capturedLength(2) > 0) {
    // The key loses its index; from here on v.node tells which node is meant.
    v.key = QStringLiteral("node_intensity");
    v.node = match.captured(2).toInt();
  }
  try {
    v.from = StrToFloat(match.captured(3));
    v.to = StrToFloat(match.captured(4));
    v.steps = StrToInt(match.captured(5));
  } catch (const EConvertError& error) {
    Fail(QStringLiteral("--vary %1: %2").arg(text, error.Message()));
  }
  v.log = match.capturedLength(6) > 0;
  // With at least one step each grid has a value, so the product of the grid sizes in a sweep is
  // not zero.
  if (v.steps < 1) Fail(QStringLiteral("--vary %1: точек должно быть не меньше одной").arg(text));
  // The logarithmic grid raises to / from to a power and multiplies by from. Written as a
  // negation, the test refuses a NaN bound too.
  if (v.log && !(v.from > 0 && v.to > 0))
    Fail(QStringLiteral("--vary %1: для :log границы должны быть больше нуля").arg(text));
  return v;
}

}  // namespace

Options ParseOptions(const QStringList& arguments) {
  Options o;
  if (arguments.isEmpty()) Fail(QStringLiteral("не задана команда"));
  // The name is not checked here: IsCommandLine holds the list, and Execute treats what is neither
  // run nor analyse as a sweep. A new command needs both places.
  o.command = arguments[0];
  if (o.command == QLatin1String("--help") || o.command == QLatin1String("--version")) {
    if (arguments.size() > 1) Fail(QStringLiteral("лишний аргумент: %1").arg(arguments[1]));
    return o;
  }
  const bool run_like = o.command == QLatin1String("run") || o.command == QLatin1String("sweep");
  for (int i = 1; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    // Takes the next argument whatever it looks like, so negative numbers pass, and in "--start
    // --end" the second word becomes the value. It advances i, so call it once per option; a still
    // refers to the option's name.
    const auto value = [&]() -> QString {
      if (i + 1 >= arguments.size()) Fail(QStringLiteral("%1: нет значения").arg(a));
      return arguments[++i];
    };
    const auto run_only = [&] {
      if (!run_like) Fail(QStringLiteral("%1: только для run и sweep").arg(a));
    };
    if (a == QLatin1String("--start")) {
      o.start = value();
    } else if (a == QLatin1String("--end")) {
      o.end = value();
    } else if (a == QLatin1String("--restoration")) {
      o.restoration_intensity = value();
      // For run and sweep a given intensity also switches restoration on. With "--restoration 2
      // --no-restoration" the later option wins: restoration is off and the intensity stays 2.
      if (run_like) o.restoration = true;
    } else if (a == QLatin1String("--extended") || a == QLatin1String("--base")) {
      // Left unset when neither is given, and then Settings does not call SelectTopology.
      o.extended = a == QLatin1String("--extended");
    } else if (a == QLatin1String("--format")) {
      const QString f = value();
      if (f == QLatin1String("text"))
        o.format = OutputFormat::kText;
      else if (f == QLatin1String("json"))
        o.format = OutputFormat::kJson;
      else if (f == QLatin1String("csv"))
        o.format = OutputFormat::kCsv;
      else
        Fail(QStringLiteral("--format %1: ожидается text, json или csv").arg(f));
    } else if (a == QLatin1String("--output")) {
      o.output = value();
    } else if (a == QLatin1String("--trials")) {
      // Checked before the value is taken, so a wrong command is reported rather than a missing
      // value.
      run_only();
      o.trials = value();
    } else if (a == QLatin1String("--intervals")) {
      run_only();
      o.intervals = value();
    } else if (a == QLatin1String("--no-restoration")) {
      run_only();
      o.restoration = false;
    } else if (a == QLatin1String("--seed")) {
      run_only();
      o.seed = value();
    } else if (a == QLatin1String("--choice")) {
      run_only();
      const QString c = value();
      ElementChoice choice;
      if (!ElementChoiceFromKey(c, choice))
        Fail(QStringLiteral("--choice %1: ожидается list или proportional").arg(c));
      o.choice = choice;
    } else if (a == QLatin1String("--pairs")) {
      if (o.command != QLatin1String("analyse"))
        Fail(QStringLiteral("%1: только для analyse").arg(a));
      o.pairs = true;
    } else if (a == QLatin1String("--terminals") || a == QLatin1String("--time")) {
      if (o.command != QLatin1String("analyse"))
        Fail(QStringLiteral("%1: только для analyse").arg(a));
      (a == QLatin1String("--terminals") ? o.terminals : o.time) = value();
    } else if (a == QLatin1String("--vary")) {
      if (o.command != QLatin1String("sweep")) Fail(QStringLiteral("--vary: только для sweep"));
      o.vary.push_back(ParseVariation(value()));
    } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
      // A lone "-" is not caught here and counts as a file name.
      Fail(QStringLiteral("неизвестный параметр: %1").arg(a));
    } else if (o.network.isEmpty()) {
      o.network = a;
    } else {
      Fail(QStringLiteral("лишний аргумент: %1").arg(a));
    }
  }
  // Checked after the loop, since the file name may follow the options.
  if (o.network.isEmpty()) Fail(QStringLiteral("не задан файл сети"));
  if (o.command == QLatin1String("sweep") && o.vary.empty())
    Fail(QStringLiteral("sweep: не задан ни один --vary"));
  return o;
}

// Also printed after each argument error. The exit codes listed in it repeat the constants in
// command_line.cpp, so change both together.
QString UsageText() {
  return QStringLiteral(
      "Использование:\n"
      "  velmarin                      окно программы\n"
      "  velmarin СЕТЬ.json            окно с открытой сетью\n"
      "  velmarin run СЕТЬ.json [--trials N] [--intervals N] [--start A] [--end B]\n"
      "           [--restoration MU | --no-restoration] [--extended | --base] [--seed S]\n"
      "           [--choice list|proportional] [--format text|json|csv] [--output ФАЙЛ]\n"
      "  velmarin analyse СЕТЬ.json [--start A] [--end B] [--restoration MU]\n"
      "           [--extended | --base] [--pairs] [--terminals 0,3,5] [--time T]\n"
      "           [--format text|json|csv] [--output ФАЙЛ]\n"
      "  velmarin sweep СЕТЬ.json --vary KEY=FROM:TO:STEPS[:log] [--vary ...] [параметры run]\n"
      "           KEY: link_intensity, node_intensity[N], trials, restoration_intensity,\n"
      "           start, end\n"
      "  velmarin --help | --version\n"
      "Коды завершения: 0 готово, 2 неверные аргументы, 3 файл не прочитан или не принят,\n"
      "4 ошибка расчёта.\n");
}
