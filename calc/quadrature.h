// Integration of a smooth non-negative function over [0, ∞): adaptive 7/15-point
// Gauss-Kronrod on panels that double in length, until the panels add nothing.
#pragma once

#include <cmath>

#include "calc/progress.h"

namespace quadrature {

inline constexpr double kKronrodNodes[8] = {
    0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
    0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
    0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
    0.207784955007898467600689403773245, 0.0};
inline constexpr double kKronrodWeights[8] = {
    0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
    0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
    0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
    0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
// The Gauss points are the Kronrod nodes 1, 3, 5 and 7.
inline constexpr double kGaussWeights[4] = {
    0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
    0.381830050505118944950369775488975, 0.417959183673469387755102040816327};

inline constexpr double kTolerance = 1e-11;  // |Kronrod - Gauss| relative to the panel
inline constexpr int kMaxDepth = 24;
inline constexpr int kMaxPanels = 600;

template <class F>
double Panel(F& f, double a, double b, int depth, ProgressTicker& ticker) {
  ticker.Tick();
  const double c = 0.5 * (a + b);
  const double h = 0.5 * (b - a);
  const double fc = f(c);
  double kronrod = kKronrodWeights[7] * fc;
  double gauss = kGaussWeights[3] * fc;
  for (int j = 0; j < 7; ++j) {
    const double x = h * kKronrodNodes[j];
    const double pair = f(c - x) + f(c + x);
    kronrod += kKronrodWeights[j] * pair;
    if (j % 2 == 1) gauss += kGaussWeights[j / 2] * pair;
  }
  kronrod *= h;
  gauss *= h;
  if (std::fabs(kronrod - gauss) <= kTolerance * std::fabs(kronrod) || depth == 0) return kronrod;
  return Panel(f, a, c, depth - 1, ticker) + Panel(f, c, b, depth - 1, ticker);
}

}  // namespace quadrature

// ∫₀^∞ f, f smooth, non-negative and decaying on the scale of `first` or later.
template <class F>
double IntegrateToInfinity(F&& f, double first, ProgressTicker& ticker) {
  double total = 0;
  double a = 0;
  double b = first;
  int quiet = 0;
  for (int panel = 0; panel < quadrature::kMaxPanels && quiet < 3; ++panel) {
    const double part = quadrature::Panel(f, a, b, quadrature::kMaxDepth, ticker);
    total += part;
    quiet = part <= 1e-18 * total ? quiet + 1 : 0;
    a = b;
    b = 2 * b;
  }
  return total;
}
