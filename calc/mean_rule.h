// The means are integrals of R over [0, ∞) by one fixed rule, and R decays at least as
// fast as the cheapest walk's intensities say: both from the elements' intensities alone.
#pragma once

#include <cmath>
#include <utility>
#include <vector>

#include "calc/network_elements.h"

// e^-x for x >= 0 (or NaN): 0 where it underflows, without the library's slow path there.
inline double Survival(double x) {
  return x > 746 ? 0.0 : std::exp(-x);
}

// Points and weights: 15-point Kronrod on every panel [0, h], [h, 2.5h], [2.5h, 6.25h], ...,
// h the mean time to the first failure of any of the `count` elements,
// up to `last`. Where every intensity is either spent (50 mean lives) or young (a
// thousandth of one) over a stretch, R is a polynomial there: one panel spans it, so
// the rule's length does not grow with the spread of the intensities. Fixed, so that
// an inner integral is a smooth function of the outer variable. EOverflow when the
// time scale leaves the doubles.
std::vector<std::pair<double, double>> MeanRule(const double* rates, int count, double last);

// The least sum of intensities rates[e] over the elements of a walk from `start` to each
// node (+∞ where none goes), element `perfect` counted as 0 (-1: none).
void WalkCosts(const NetworkElements& net, const double* rates, int start, int perfect,
               double (&cost)[kNodeCount]);
