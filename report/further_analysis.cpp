// The exact analysis beyond the two nodes: the availability with repair and the links
// the advisor ranks best, each a part of the analysis section.
#include <cmath>
#include <vector>

#include "calc/advisor.h"
#include "calc/availability.h"
#include "calc/reach_diagram.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "report/report.h"

namespace {

constexpr int kBestLinks = 5;

// NaN gets no sign of its own here; the advisor's table tests the gain for it before calling.
QString Number(double value) {
  if (std::isinf(value)) return QStringLiteral("∞");
  return FloatToStr(value);
}

}  // namespace

// Builds the diagram of the start and end pair, gives each of its elements a repair intensity and
// computes the figures from the two together.
void AvailabilityPart(const ReportInput& input, ReportDocument& report) {
  const AnalysisInput& n = input.network;
  ReachDiagram d;
  d.BuildPair(n.matrix, n.start, n.end, n.rates, n.link_rate, input.keep_going);
  // Runs parallel to d.elements(): entry i belongs to element i, so the order must not change. A
  // node is looked up by its number, a link by both its ends.
  std::vector<double> mu;
  for (const FailureItem& e : d.elements())
    mu.push_back(e.kind == kNodeItem ? input.repair.Node(e.node)
                                     : input.repair.Link(e.node, e.node2));
  // A result of 0 or more is the index of an unusable intensity. The test comes before the
  // subheading, so the part is then left out whole.
  if (FirstBadRepair(mu.data(), static_cast<int>(mu.size())) >= 0) return;
  AvailabilityFigures a;
  ComputeAvailability(d, mu.data(), a);
  report.Subheading(QStringLiteral("Готовность с восстановлением элементов"));
  // By the formulas in the captions, A = 0.99 and ω = 0.001 would give a mean up time of 990 and a
  // mean down time of 10.
  report.Table({QStringLiteral("Величина"), QStringLiteral("Значение")},
               {{QStringLiteral("Интенсивность восстановления элементов без своей"),
                 FloatToStr(input.repair.all)},
                {QStringLiteral("Коэффициент готовности A"), Number(a.availability)},
                {QStringLiteral("Неготовность 1 − A"), Number(a.unavailability)},
                {QStringLiteral("Частота отказов связи ω"), Number(a.frequency)},
                {QStringLiteral("Средняя наработка A/ω"), Number(a.mean_up)},
                {QStringLiteral("Средний простой (1 − A)/ω"), Number(a.mean_down)}},
               {false, true});
}

// Copies the report's network into the advisor's input, measures the candidate links, ranks them
// by mean time to failure and prints the head of the ranking. A network without candidates, or an
// empty ranking, adds no table.
void AdvisorPart(const ReportInput& input, ReportDocument& report) {
  if (CandidateLinks(input.network.matrix).empty()) return;  // no link to add
  AdvisorInput in;
  in.matrix = input.network.matrix;
  std::copy(std::begin(input.network.rates), std::end(input.network.rates), std::begin(in.rates));
  in.link_rate = input.network.link_rate;
  in.start = input.network.start;
  in.end = input.network.end;
  in.repair = input.repair;
  const QString heading =
      QStringLiteral("Лучшие связи для добавления (по точному среднему времени без отказов)");
  // Declared outside the lambda because the table needs both: the ranking holds only indexes into
  // links.candidates.
  AdvisorLinks links;
  Ranking ranking;
  // The subheading is written only after this succeeds; on false the part ends here.
  if (!Calculated(
          [&] {
            links = MeasureLinks(in, input.keep_going);
            ranking = RankLinks(links, AdvisorMeasure::kMttf);
          },
          heading, report))
    return;
  if (ranking.rows.empty()) return;
  std::vector<QStringList> rows;
  // Takes the ranking's order as it is; with three ranked links the table has three rows, with
  // twenty it has kBestLinks.
  for (std::size_t r = 0; r < ranking.rows.size() && r < kBestLinks; ++r) {
    const Ranked& row = ranking.rows[r];
    // row.index is the place among the candidates, not the rank r.
    const CandidateLink& link = links.candidates[row.index];
    rows.push_back({QStringLiteral("%1–%2").arg(link.a).arg(link.b), Number(row.value),
                    std::isnan(row.gain) ? QStringLiteral("—") : Number(row.gain)});
  }
  report.Subheading(heading);
  report.Table({QStringLiteral("Связь"), QStringLiteral("Среднее время со связью"),
                QStringLiteral("Прирост")},
               rows, {false, true, true});
}
