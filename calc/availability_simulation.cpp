/*
 * Runs independent replications of an event loop over absolute time: find the earliest next event,
 * credit the interval before it to the up time and the probes, flip that element, draw its next
 * event and ask the diagram again whether the connection holds. One generator serves the
 * replications in turn, so the order of the draws is part of what a seed reproduces.
 */
#include "calc/availability_simulation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

class Clocks {
 public:
  explicit Clocks(std::uint64_t seed) : engine_(seed) {}
  // An exponential time of intensity `rate`; +∞ for rate 0.
  double Draw(double rate) {
    if (!(rate > 0)) return kNever;
    // u in (0, 1]: 53 random bits, never 0.
    const double u = (static_cast<double>(engine_() >> 11) + 1) * 0x1.0p-53;
    // The smallest u, 2^-53, gives the longest time, about 36.7 / rate.
    return -std::log(u) / rate;
  }

 private:
  std::mt19937_64 engine_;
};

}  // namespace

void SimulateAvailability(const ReachDiagram& d, const double* mu,
                          const AvailabilitySimulationSettings& settings,
                          const KeepGoing& keep_going, AvailabilityEstimate& out) {
  const int n = d.element_count();
  const double horizon = settings.horizon;
  const double from = std::clamp(settings.warm_up, 0.0, horizon);
  const int runs = std::max(settings.runs, 1);
  const auto& probes = settings.probe_times;
  std::vector<double> lambda(n + 1), next(n + 1), up(n + 1), down(n + 1);
  for (int e = 0; e < n; ++e) lambda[e] = d.elements()[e].rate;
  out.probe_up.assign(probes.size(), 0.0);
  out.events = 0;
  Clocks clocks(settings.seed);
  double mean = 0, squares = 0;  // Welford's running mean and sum of squares

  for (int run = 0; run < runs; ++run) {
    if (keep_going && !keep_going()) throw ECalculationCancelled();
    for (int e = 0; e < n; ++e) {
      up[e] = 1;
      down[e] = 0;
      next[e] = clocks.Draw(lambda[e]);
    }
    // Each element is exactly 0 or 1 here, so the probability is 0 or 1 and 0.5 parts them.
    bool connected = d.Probability(up.data(), down.data()) > 0.5;
    double now = 0, up_time = 0;
    size_t probe = 0;
    while (now < horizon) {
      int first = -1;
      double at = horizon;
      for (int e = 0; e < n; ++e)
        if (next[e] < at) {
          at = next[e];
          first = e;
        }
      // A probe at the very time of an event waits and sees the state after it.
      for (; probe < probes.size() && probes[probe] < at; ++probe)
        if (connected) out.probe_up[probe] += 1;
      // With from = 10, an interval from 4 to 12 adds 2.
      if (connected && at > from) up_time += at - std::max(now, from);
      now = at;
      if (first < 0) break;
      ++out.events;
      const bool failing = up[first] > 0.5;
      up[first] = failing ? 0 : 1;
      down[first] = failing ? 1 : 0;
      // The other clocks keep their absolute times; only the flipped element needs a new one.
      next[first] = now + clocks.Draw(failing ? mu[first] : lambda[first]);
      connected = d.Probability(up.data(), down.data()) > 0.5;
    }
    for (; probe < probes.size(); ++probe)
      if (connected) out.probe_up[probe] += 1;
    // With no time left after the warm-up, the final state stands for the share.
    const double share = horizon > from ? up_time / (horizon - from) : (connected ? 1 : 0);
    const double delta = share - mean;
    mean += delta / (run + 1);
    squares += delta * (share - mean);
  }
  for (double& p : out.probe_up) p /= runs;
  out.runs = runs;
  out.mean = mean;
  const double variance = runs > 1 ? squares / (runs - 1) : 0.0;
  out.half_width = 1.959963984540054 * std::sqrt(variance / runs);
}
