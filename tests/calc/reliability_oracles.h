// Slow, plain answers for the exact calculation to be checked against: every up/down
// state of the items, and the recursion over the sets of failed items.
#pragma once

#include "calc/reliability_structure.h"

// R(t) summed over all 2^k states, a state up when some path of the table is whole.
double BruteForceR(const ReliabilityStructure& s, double t);
// E(∅) of E(F) = (Λ + μ)/Λ² + Σᵢ (λᵢ/Λ) E(F ∪ {i}), E = 0 once no path is left,
// memoised on the failed set; μ = 0 gives the mean time to failure.
double FailureSetRecursion(const ReliabilityStructure& s, double mu);
