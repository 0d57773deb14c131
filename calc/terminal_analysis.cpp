#include "calc/terminal_analysis.h"

#include "calc/exact_network.h"
#include "calc/trials.h"

void AnalyseTerminals(const AnalysisInput& input, NodeSet terminals, double at,
                      const KeepGoing& keep_going, TerminalAnalysis& out) {
  ReachDiagram diagram;
  diagram.BuildTerminals(input.matrix, input.start, terminals, input.rates, input.link_rate,
                         keep_going, ExactNetwork::kMostStates);
  for (const FailureItem& e : diagram.elements())
    if (e.rate < 0) throw ENegativeRate(e);
  const ExactNetwork exact(diagram, keep_going);
  out = TerminalAnalysis();
  out.terminals = diagram.need();
  out.at = at;
  out.r_at = exact.R(at);
  out.mttf = exact.Mttf();
  out.element_count = diagram.element_count();
  out.diagram_size = diagram.built() ? diagram.size() : 0;
  constexpr int kPoints = 241;
  const double end = exact.CurveEnd(0.01);
  for (int j = 0; j < kPoints; ++j) out.t.push_back(end * j / (kPoints - 1));
  out.r = exact.Curve(out.t);
}
