#include "calc/network_analysis.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "calc/exact_network.h"
#include "calc/independent_paths.h"
#include "calc/path_intensities.h"
#include "calc/trials.h"

namespace {

constexpr int kCurvePoints = 241;
constexpr double kCurveEnd = 0.01;  // the curves run on beyond where R falls below this

// As a run refuses them: the elements in their order, then a negative link intensity
// where the first path's first step is a one-way entry that is no element.
void RefuseNegativeRates(const ReachDiagram& d, const AnalysisInput& input,
                         const NetworkPaths& network) {
  for (const FailureItem& e : d.elements())
    if (e.rate < 0) throw ENegativeRate(e);
  // With a negative link_rate the loop has already raised for a link that is an element, so only
  // one-way entries are left here. With no path, row 0 starts with -1 and nothing is raised; a
  // first step 0 -> 3 is named as link 3-0.
  const auto& first = network.paths[0];
  if (input.link_rate < 0 && first[0] != -1 && first[1] != -1)
    throw ENegativeRate(FailureItem{kLinkItem, std::max(first[0], first[1]),
                                    std::min(first[0], first[1]), input.link_rate});
}

}  // namespace

void AnalyseNetwork(const AnalysisInput& input, const KeepGoing& keep_going, NetworkAnalysis& out) {
  NetworkPaths network;  // the run's view: its path table and its limits
  FindNetworkPaths(input.matrix, input.start, input.end, input.rates, input.link_rate, network);
  auto built = std::make_shared<ReachDiagram>();
  built->BuildPair(input.matrix, input.start, input.end, input.rates, input.link_rate, keep_going,
                   ExactNetwork::kMostStates);
  const ReachDiagram& diagram = *built;
  RefuseNegativeRates(diagram, input, network);
  const ExactNetwork exact(diagram, keep_going);

  out = NetworkAnalysis();
  if (diagram.built()) out.diagram = built;
  out.start = input.start;
  out.end = input.end;
  out.run_refuses = network.too_many_paths || network.too_many_items;
  out.path_count = network.too_many_paths ? CountSimplePaths(input.matrix, input.start, input.end)
                                          : network.path_count;
  out.item_count = diagram.element_count();
  out.link_count = diagram.network().link_count;
  out.node_count = diagram.network().node_count;
  out.diagram_size = diagram.built() ? diagram.size() : 0;
  out.repair_speed = input.repair_speed;
  out.mttf = exact.Mttf();
  out.mttf_repair = exact.MttfWithRestoration(input.repair_speed);

  double path_lambda[kPathRows];
  int lambda_count = 0;
  out.paths_mttf = NAN;
  if (!out.run_refuses) {
    lambda_count = PathIntensities(network.paths, input.rates, input.link_rate, path_lambda);
    out.paths_mttf = IndependentPathsMttf(path_lambda, lambda_count, keep_going);
  }

  const int k = diagram.element_count();
  double importance[kMaxElements];
  double perfect[kMaxElements];
  const double at = std::isfinite(out.mttf) ? out.mttf : NAN;
  if (!std::isnan(at)) exact.Importance(at, importance);
  exact.PerfectMttf(perfect);
  for (int i = 0; i < k; ++i) {
    ItemFigures figures;
    figures.item = diagram.elements()[i];
    figures.importance = std::isnan(at) ? NAN : importance[i];
    figures.perfect_mttf = perfect[i];
    out.items.push_back(figures);
  }
  std::stable_sort(
      out.items.begin(), out.items.end(),
      [](const ItemFigures& a, const ItemFigures& b) { return a.perfect_mttf > b.perfect_mttf; });

  const double end = exact.CurveEnd(kCurveEnd);
  for (int j = 0; j < kCurvePoints; ++j) {
    const double t = end * j / (kCurvePoints - 1);
    out.t.push_back(t);
    out.independent.push_back(out.run_refuses ? NAN
                                              : IndependentPathsR(path_lambda, lambda_count, t));
  }
  out.exact = exact.Curve(out.t);
}
