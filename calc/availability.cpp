/*
 * Computes the long-run availability of a network whose elements fail and are repaired
 * independently, and its course over time from an all-up start. SteadyElement and PointElement
 * turn each element's rates into up and down probabilities, which the reach diagram combines for
 * the network. ComputeAvailability adds the failure frequency, the mean up and down times and each
 * element's effect, then draws the curves twice: a coarse scan to find the time span and a fine
 * pass over it. The repair rates must follow the diagram's element order.
 */
#include "calc/availability.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kCurvePoints = 201;
constexpr int kScanPoints = 2 * ReachDiagram::kBatch;
constexpr double kSettled = 1e-6;

// The curves on [0, t_end]: the point availability by batches, then the running mean
// by the trapezoid rule.
void FillCurves(const ReachDiagram& d, const double* lambda, const double* mu, double t_end,
                int points, AvailabilityFigures& out) {
  const int n = d.element_count();
  constexpr int kB = ReachDiagram::kBatch;
  std::vector<double> up(static_cast<size_t>(std::max(n, 1)) * kB);
  std::vector<double> down(up.size());
  double values[kB];
  out.t.resize(points);
  out.point.resize(points);
  out.mean.resize(points);
  for (int first = 0; first < points; first += kB) {
    for (int j = 0; j < kB; ++j) {
      // Surplus lanes of the last batch repeat the final time and are not copied out. The division
      // needs at least two points.
      const double t = t_end * std::min(first + j, points - 1) / (points - 1);
      for (int e = 0; e < n; ++e)
        PointElement(lambda[e], mu[e], t, up[e * kB + j], down[e * kB + j]);
    }
    if (n > 0) {
      d.ProbabilityBatch(reinterpret_cast<const double(*)[kB]>(up.data()),
                         reinterpret_cast<const double(*)[kB]>(down.data()), values);
    } else {
      std::fill(std::begin(values), std::end(values), d.Probability(nullptr, nullptr));
    }
    for (int j = 0; j < kB && first + j < points; ++j) {
      out.t[first + j] = t_end * (first + j) / (points - 1);
      out.point[first + j] = std::clamp(values[j], 0.0, 1.0);
    }
  }
  double area = 0;
  // The mean over an empty span is taken as the starting value, which avoids 0 / 0. Later, points
  // 1 and 0.8 at times 0 and 10 give area 9 and mean 0.9.
  out.mean[0] = out.point[0];
  for (int k = 1; k < points; ++k) {
    area += (out.t[k] - out.t[k - 1]) * (out.point[k] + out.point[k - 1]) / 2;
    out.mean[k] = area / out.t[k];
  }
}

// A time by which Σ |A_i(t) − A_i| ≤ 1e-6, which bounds |A(t) − A|.
double SettleBound(const double* lambda, const double* mu, int n) {
  double t_end = 0;
  for (int e = 0; e < n; ++e) {
    const double s = lambda[e] + mu[e];
    if (lambda[e] <= 0 || !(s > 0)) continue;
    // An element is off its limit by λ/s·e^(-st), and each may use 1/n of the tolerance. For λ =
    // 1, μ = 9 and n = 1 the share is 1e5, so the time is ln(1e5) / 10, about 1.15. A share up to
    // 1 is settled from the start.
    const double share = lambda[e] / s * n / kSettled;
    if (share > 1) t_end = std::max(t_end, std::log(share) / s);
  }
  return t_end;
}

}  // namespace

void SteadyElement(double lambda, double mu, double& up, double& down) {
  // Tested before the repair rate, so an element with both rates 0 counts as up for good.
  if (lambda <= 0) {
    up = 1;
    down = 0;
    return;
  }
  if (mu <= 0) {
    up = 0;
    down = 1;
    return;
  }
  // Ratios instead of sums so that neither overflows nor loses the small one.
  if (mu >= lambda) {
    const double r = lambda / mu;
    up = 1 / (1 + r);
    down = r / (1 + r);
  } else {
    const double r = mu / lambda;
    up = r / (1 + r);
    down = 1 / (1 + r);
  }
}

void PointElement(double lambda, double mu, double t, double& up, double& down) {
  double su, sd;
  SteadyElement(lambda, mu, su, sd);
  if (lambda <= 0) {
    up = 1;
    down = 0;
    return;
  }
  // up = A + (1 − A)·e^(−st), down = (1 − A)·(1 − e^(−st)).
  const double decay = std::exp(-(lambda + mu) * t);
  const double grown = -std::expm1(-(lambda + mu) * t);
  up = su + sd * decay;
  down = sd * grown;
}

double SteadyAvailability(const ReachDiagram& d, const double* lambda, const double* mu,
                          double* unavailability) {
  const int n = d.element_count();
  // One spare entry keeps the arrays from being empty when the diagram has no elements.
  std::vector<double> up(static_cast<size_t>(n) + 1), down(static_cast<size_t>(n) + 1);
  for (int e = 0; e < n; ++e) SteadyElement(lambda[e], mu[e], up[e], down[e]);
  // Taken from the diagram's own failure sum, since 1 minus an availability close to 1 would lose
  // most digits.
  if (unavailability) *unavailability = std::clamp(d.Failure(up.data(), down.data()), 0.0, 1.0);
  return std::clamp(d.Probability(up.data(), down.data()), 0.0, 1.0);
}

void ComputeAvailability(const ReachDiagram& d, const double* mu, AvailabilityFigures& out) {
  const int n = d.element_count();
  std::vector<double> lambda(static_cast<size_t>(n) + 1);
  for (int e = 0; e < n; ++e) lambda[e] = d.elements()[e].rate;
  out.up.assign(n, 0);
  out.down.assign(n, 0);
  out.gain.assign(n, 0);
  out.stranding.clear();
  for (int e = 0; e < n; ++e) SteadyElement(lambda[e], mu[e], out.up[e], out.down[e]);
  std::vector<double> up = out.up, down = out.down;
  up.push_back(0);
  down.push_back(0);
  out.availability = std::clamp(d.Probability(up.data(), down.data()), 0.0, 1.0);
  out.unavailability = std::clamp(d.Failure(up.data(), down.data()), 0.0, 1.0);
  // ω = Σ λ_i·A_i·(R(i up) − R(i down)), the difference taken between the two
  // probabilities (connects or fails) that are the smaller, so that it keeps its digits.
  std::vector<double> if_up(static_cast<size_t>(n) + 1), if_down(static_cast<size_t>(n) + 1);
  std::vector<double> fail_if_up(static_cast<size_t>(n) + 1),
      fail_if_down(static_cast<size_t>(n) + 1);
  d.Conditioned(up.data(), down.data(), if_up.data(), if_down.data());
  d.ConditionedFailure(up.data(), down.data(), fail_if_up.data(), fail_if_down.data());
  std::vector<double> all_up(static_cast<size_t>(n) + 1, 1.0),
      none(static_cast<size_t>(n) + 1, 0.0);
  out.frequency = 0;
  for (int e = 0; e < n; ++e) {
    const double failed_up = std::clamp(fail_if_up[e], 0.0, 1.0);
    const double failed_down = std::clamp(fail_if_down[e], 0.0, 1.0);
    // How much unavailability would vanish if this element were always up.
    out.gain[e] = std::max(0.0, out.unavailability - failed_up);
    // Both forms are equal in exact arithmetic. With if_up = 0.9999999 and failed_down = 0.01 the
    // second is used, as its terms are small.
    const double birnbaum =
        if_up[e] < failed_down ? if_up[e] - if_down[e] : failed_down - failed_up;
    out.frequency += lambda[e] * out.up[e] * std::max(0.0, birnbaum);
    if (lambda[e] > 0 && mu[e] <= 0) {
      // Never repaired: does its failure alone cut the connection for good?
      all_up[e] = 0;
      none[e] = 1;
      // Everything else is up here, so a zero result means that no other route exists. The two
      // entries are reset afterwards for the next element.
      if (d.Probability(all_up.data(), none.data()) <= 0) out.stranding.push_back(e);
      all_up[e] = 1;
      none[e] = 0;
    }
  }
  const double inf = std::numeric_limits<double>::infinity();
  // A frequency of 0 means no more failures in the long run, so both times are infinite.
  // Availability 0.99 at frequency 0.01 gives 99 up and 1 down.
  out.mean_up = out.frequency > 0 ? out.availability / out.frequency : inf;
  out.mean_down = out.frequency > 0 ? out.unavailability / out.frequency : inf;

  // The curves: a bound first, then a coarse scan for where A(t) has settled.
  double t_end = SettleBound(lambda.data(), mu, n);
  // Nothing needs time to settle, but the curves still need a positive span: ten times the
  // shortest time scale, or 1 when all rates are 0.
  if (!(t_end > 0)) {
    double fastest = 0;
    for (int e = 0; e < n; ++e) fastest = std::max(fastest, lambda[e] + mu[e]);
    t_end = fastest > 0 ? 10 / fastest : 1;
  }
  FillCurves(d, lambda.data(), mu, t_end, kScanPoints, out);
  int last = 0;
  for (int k = 0; k < kScanPoints; ++k)
    if (std::abs(out.point[k] - out.availability) >= kSettled) last = k;
  // The bound is often generous, so the span shrinks to the sample after the last one still off by
  // 1e-6 or more. It stays as it was when that sample would be the final one.
  if (last + 1 < kScanPoints - 1 && out.t[last + 1] > 0) t_end = out.t[last + 1];
  FillCurves(d, lambda.data(), mu, t_end, kCurvePoints, out);
  out.settle_time = out.t.back();
}

// Zero passes, as it stands for an element that is never repaired; NaN, infinity and negative
// rates do not. The result is an index, or -1 when all are usable.
int FirstBadRepair(const double* mu, int count) {
  for (int e = 0; e < count; ++e)
    if (!std::isfinite(mu[e]) || mu[e] < 0) return e;
  return -1;
}
