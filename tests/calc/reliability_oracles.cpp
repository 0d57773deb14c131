/*
 * Both calculations run over failed sets held as bit masks, bit i set for item i failed, and skip
 * those that leave no whole path.
 */
#include "tests/calc/reliability_oracles.h"

#include <cmath>
#include <vector>

namespace {

// A path is whole when its mask shares no bit with the failed set.
bool Up(const ReliabilityStructure& s, ItemSet failed) {
  for (int r = 0; r < s.path_count; ++r)
    if ((s.path_items[r] & failed) == 0) return true;
  return false;
}

}  // namespace

double BruteForceR(const ReliabilityStructure& s, double t) {
  double sum = 0;
  for (ItemSet failed = 0; failed < (ItemSet{1} << s.item_count); ++failed) {
    if (!Up(s, failed)) continue;
    double p = 1;
    // For two items, failed = 1 gives (1 - e^(-r0 t)) e^(-r1 t).
    for (int i = 0; i < s.item_count; ++i)
      p *= (failed >> i) & 1 ? 1 - std::exp(-s.rates[i] * t) : std::exp(-s.rates[i] * t);
    sum += p;
  }
  return sum;
}

double FailureSetRecursion(const ReliabilityStructure& s, double mu) {
  const ItemSet all = (ItemSet{1} << s.item_count) - 1;
  std::vector<double> e(all + 1, 0.0);
  // Supersets have larger numbers: fill from the full set down.
  for (ItemSet failed = all + 1; failed-- > 0;) {
    if (!Up(s, failed)) continue;
    double lambda = 0;
    for (int i = 0; i < s.item_count; ++i)
      if (!((failed >> i) & 1)) lambda += s.rates[i];
    // One item of rate 2 with mu 0: e[1] stays 0, e[0] is 2/4.
    double value = (lambda + mu) / (lambda * lambda);
    for (int i = 0; i < s.item_count; ++i)
      if (!((failed >> i) & 1)) value += s.rates[i] / lambda * e[failed | (ItemSet{1} << i)];
    e[failed] = value;
  }
  return e[0];
}
