#include "calc/network_analysis.h"

#include <algorithm>
#include <cmath>

#include "calc/exact_reliability.h"
#include "calc/path_intensities.h"
#include "calc/trials.h"

namespace {

constexpr int kCurvePoints = 241;
constexpr double kCurveEnd = 0.01;  // the curves run on beyond where R falls below this

void RefuseWhatARunRefuses(const NetworkPaths& network) {
  if (network.too_many_paths) throw ETooManyPaths();
  if (network.too_many_items) throw ETooManyFailureItems();
  for (int i = 0; i < network.item_count; ++i)
    if (network.items[i].rate < 0) throw ENegativeRate(network.items[i]);
}

// A time beyond which R stays below kCurveEnd, or a span of the slowest items when
// R never gets there.
double CurveEnd(const ExactReliability& exact, const ReliabilityStructure& s) {
  double slowest = 0;
  double sum = 0;
  for (int i = 0; i < s.item_count; ++i) {
    sum += s.rates[i];
    if (s.rates[i] > 0 && (slowest == 0 || s.rates[i] < slowest)) slowest = s.rates[i];
  }
  if (sum == 0) return 1;
  double high = 1 / sum;
  for (int k = 0; k < 200 && exact.R(high) >= kCurveEnd; ++k) high *= 2;
  if (exact.R(high) >= kCurveEnd) return 10 / slowest;
  double low = 0;
  for (int k = 0; k < 60; ++k) {
    const double mid = 0.5 * (low + high);
    (exact.R(mid) >= kCurveEnd ? low : high) = mid;
  }
  return 1.25 * high;
}

}  // namespace

void AnalyseNetwork(const AnalysisInput& input, const KeepGoing& keep_going, NetworkAnalysis& out) {
  NetworkPaths network;
  FindNetworkPaths(input.matrix, input.start, input.end, input.rates, input.link_rate, network);
  RefuseWhatARunRefuses(network);
  ReliabilityStructure structure;
  BuildStructure(network, structure);
  const ExactReliability exact(structure, keep_going);

  out = NetworkAnalysis();
  out.start = input.start;
  out.end = input.end;
  out.path_count = network.path_count;
  out.minimal_count = structure.minimal_count;
  out.item_count = network.item_count;
  out.link_count = network.link_count;
  out.node_count = network.item_count - network.link_count;
  out.diagram_size = exact.diagram_size();
  out.repair_speed = input.repair_speed;
  out.mttf = exact.Mttf();
  out.mttf_repair = exact.MttfWithRestoration(input.repair_speed);

  double path_lambda[kPathRows];
  const int lambda_count =
      PathIntensities(network.paths, input.rates, input.link_rate, path_lambda);
  out.paths_mttf = IndependentPathsMttf(path_lambda, lambda_count, keep_going);

  const double at = std::isfinite(out.mttf) ? out.mttf : NAN;
  for (int i = 0; i < network.item_count; ++i) {
    ItemFigures figures;
    figures.item = network.items[i];
    figures.importance = std::isnan(at) ? NAN : exact.Importance(i, at);
    figures.perfect_mttf = exact.Mttf(i);
    out.items.push_back(figures);
  }
  std::stable_sort(
      out.items.begin(), out.items.end(),
      [](const ItemFigures& a, const ItemFigures& b) { return a.perfect_mttf > b.perfect_mttf; });

  const double end = network.path_count == 0 ? 1 : CurveEnd(exact, structure);
  for (int k = 0; k < kCurvePoints; ++k) {
    const double t = end * k / (kCurvePoints - 1);
    out.t.push_back(t);
    out.exact.push_back(exact.R(t));
    out.independent.push_back(IndependentPathsR(path_lambda, lambda_count, t));
  }
}
