#include "calc/availability_pairs.h"

#include "calc/all_pairs.h"
#include "calc/availability.h"

double RepairOfElement(const RepairIntensities& repair, const FailureItem& element) {
  return element.kind == kNodeItem ? repair.Node(element.node)
                                   : repair.Link(element.node, element.node2);
}

void ElementRepairs(const ReachDiagram& d, const RepairIntensities& repair,
                    std::vector<double>& mu) {
  mu.assign(static_cast<size_t>(d.element_count()) + 1, 0);
  for (int e = 0; e < d.element_count(); ++e) mu[e] = RepairOfElement(repair, d.elements()[e]);
}

void PairDiagrams::Build(const ConnMatrix& matrix, const double (&rates)[kNodeCount],
                         double link_intensity, const KeepGoing& keep_going) {
  const bool mirrored = Symmetric(matrix);
  diagrams_.clear();
  for (int s = 0; s < kNodeCount; ++s)
    for (int e = 0; e < kNodeCount; ++e) {
      if (s == e) continue;
      if (mirrored && e < s) {
        index_[s][e] = index_[e][s];
        continue;
      }
      index_[s][e] = static_cast<int>(diagrams_.size());
      diagrams_.emplace_back().BuildPair(matrix, s, e, rates, link_intensity, keep_going);
    }
}

void ComputePairsAvailability(const PairDiagrams& diagrams, const RepairIntensities& repair,
                              PairsAvailability& out) {
  out = PairsAvailability();
  constexpr int kPairs = kNodeCount * (kNodeCount - 1);
  std::vector<double> lambda, mu;
  for (int s = 0; s < kNodeCount; ++s)
    for (int e = 0; e < kNodeCount; ++e) {
      if (s == e) continue;
      const ReachDiagram& d = diagrams.Of(s, e);
      ElementRepairs(d, repair, mu);
      lambda.assign(mu.size(), 0);
      for (int i = 0; i < d.element_count(); ++i) lambda[i] = d.elements()[i].rate;
      double& a = out.availability[s][e];
      double& u = out.unavailability[s][e];
      a = SteadyAvailability(d, lambda.data(), mu.data(), &u);
      out.mean_availability += a / kPairs;
      out.mean_unavailability += u / kPairs;
      const int ws = out.weakest_start, we = out.weakest_end;
      if (a < out.availability[ws][we] ||
          (a == out.availability[ws][we] && u > out.unavailability[ws][we])) {
        out.weakest_start = s;
        out.weakest_end = e;
      }
    }
}
