#include "calc/trials.h"

#include <algorithm>
#include <cmath>

#include "calc/calculation.h"
#include "calc/draw_log.h"
#include "platform/convert.h"
#include "platform/crt.h"

ETooManyTrials::ETooManyTrials(int ntests)
    : Exception(QStringLiteral("Количество опытов %1 больше, чем может обработать программа "
                               "(не более %2)")
                    .arg(ntests)
                    .arg(kMaxTrials)) {}

namespace {

QString ElementName(const FailureItem& item) {
  if (item.kind == kNodeItem) return QStringLiteral("узла %1").arg(item.node);
  return QStringLiteral("связи %1-%2").arg(item.node).arg(item.node2);
}

}  // namespace

ENegativeRate::ENegativeRate(const FailureItem& item)
    : Exception(QStringLiteral("Отрицательная интенсивность отказа %1: %2")
                    .arg(ElementName(item), FloatToStr(item.rate))) {}

namespace {

constexpr double kIntervalLimit = 1e10;  // longer failure intervals are drawn again

void RefuseNegativeRates(const FailureItem* items, int count, const PathTable& paths) {
  for (int i = 0; i < count; ++i)
    if (items[i].rate < 0) throw ENegativeRate(items[i]);
  // Links stored one way above the diagonal stand in no item, yet the paths use them.
  if (link_rate < 0 && paths[0][0] != -1 && paths[0][1] != -1) {
    const int a = paths[0][0];
    const int b = paths[0][1];
    throw ENegativeRate(FailureItem{kLinkItem, std::max(a, b), std::min(a, b), link_rate});
  }
}

// A copy of the random source where the trials run, given back on every way out.
class Draws {
 public:
  Draws() : source_(random_source) {}
  ~Draws() { random_source = source_; }
  Draws(const Draws&) = delete;
  Draws& operator=(const Draws&) = delete;

  int Next() { return source_.next(); }

 private:
  RandomSource source_;
};

// -1 / intensity, and whether CheckedDiv would give it without raising.
struct TimeScale {
  explicit TimeScale(double intensity)
      : value(-1 / intensity), checked(intensity != 0 && !std::isinf(value)) {}
  double value;
  bool checked;
};

// An exponentially distributed time as ExponentialTime forms it, from the draw and
// -1 / intensity: x lies in (0, 1.0000000003], so the logarithm is finite and only
// the product can overflow.
inline double Interval(int draw, const TimeScale& scale, double intensity) {
  if (!scale.checked) [[unlikely]]
    CheckedDiv(-1, intensity);  // raises
  const double t = DrawLog(draw) * scale.value;
  if (std::isinf(t)) [[unlikely]]
    RaiseOverflow();
  return t;
}

int PathCount(const PathTable& table) {
  int count = 0;
  while (count < kPathRows && table[count][0] != -1) ++count;
  return count;
}

// Walks the list cyclically from its start, one draw per item visited, accepting an
// item when its draw scaled by the intensity sum is at most its rate (so the list's
// order bears on the chances: no cumulative choice).
template <class Draw>
int WalkItems(const FailureItem* list, double intensity_sum, int count, Draw&& draw) {
  const double draw_scale = kDrawScale * intensity_sum;
  int i = 0;
  while (!(draw_scale * draw() <= list[i].rate))
    if (++i == count) i = 0;
  return i;
}

// One draw at the middle of its step of 1/32768 of the intensity sum, then the first
// item whose cumulative rate passes it: item i with probability rate_i / sum. Items
// of rate 0 (failed ones) are never chosen; when rounding leaves the draw beyond the
// cumulative sum, the last item with a rate is.
template <class Draw>
int DrawProportional(const FailureItem* list, double intensity_sum, int count, Draw&& draw) {
  const double target = (draw() + 0.5) / (RandomSource::kMax + 1.0) * intensity_sum;
  double cumulative = 0;
  int last = count - 1;
  for (int i = 0; i < count; ++i) {
    if (list[i].rate <= 0) continue;
    cumulative += list[i].rate;
    if (target < cumulative) return i;
    last = i;
  }
  return last;
}

// Chooses the failing item, cuts its element out of the matrix and takes its rate off
// the sum.
template <class Draw>
const FailureItem& FailItem(ConnMatrix& matrix, FailureItem* list, double& intensity_sum, int count,
                            ElementChoice choice, Draw&& draw) {
  const int i = choice == ElementChoice::kList ? WalkItems(list, intensity_sum, count, draw)
                                               : DrawProportional(list, intensity_sum, count, draw);
  FailureItem& chosen = list[i];
  if (chosen.kind == kNodeItem) {
    for (int c = 0; c < kNodeCount; ++c) {
      matrix[chosen.node][c] = 0;
      matrix[c][chosen.node] = 0;
    }
  } else {
    matrix[chosen.node][chosen.node2] = 0;
    matrix[chosen.node2][chosen.node] = 0;
  }
  intensity_sum = intensity_sum - chosen.rate;
  chosen.rate = 0;
  return chosen;
}

}  // namespace

// A step cuts an element out of the damaged matrix and keeps the paths that avoid it,
// which leaves the table and the cursor that a fresh walk of the damaged matrix leaves
// (a step that cuts nothing leaves the table as it was). The paths are kept from the
// intact network's table, walked afresh once per run.
void Calculation::Simulate(int start, int end, int trials) {
  if (trials > kMaxTrials) throw ETooManyTrials(trials);
  FailureItem items[kMaxFailureItems] = {};
  FailureItem trial_items[kMaxFailureItems];
  double trial_repairs[kMaxTrials];

  std::fill(std::begin(node_listed), std::end(node_listed), 0);
  std::fill(&link_listed[0][0], &link_listed[0][0] + kNodeCount * kNodeCount, 0);
  Tc = 0;
  Tmax = 0;
  Tmin = kTminStart;
  work_matrix = connectivity;
  paths = saved_paths;
  int link_count = 0;
  const int item_count = ListFailureItems(link_count, items);
  RefuseNegativeRates(items, item_count, paths);
  double lambda_sum = CheckedMul(link_count, link_rate);
  for (int n = 0; n < kNodeCount; ++n)
    if (node_listed[n] == 1) lambda_sum = CheckedAdd(node_rates[n], lambda_sum);

  PathTable intact;
  if (!EnumeratePaths(connectivity, start, end, intact)) throw ETooManyPaths();
  const int intact_count = PathCount(intact);
  // Normally the saved table is the intact one; otherwise the first step of every
  // trial starts from the intact table, as its fresh walk would.
  const bool saved_is_intact = saved_paths == intact;
  const TimeScale repair_scale(repair_speed);

  Draws draws;
  int countdown = kRunProgressSteps;
  bool walked = false;
  for (int i = 0; i < trials; ++i) {
    std::copy(items, items + item_count, trial_items);
    double lambda = lambda_sum;
    TimeScale failure_scale(lambda);
    lambda_cur = lambda;
    double T = 0;
    double R = 0;
    int count = saved_is_intact ? intact_count : (paths[0][0] != -1 ? -1 : 0);
    while (count != 0) {
      if (--countdown == 0) [[unlikely]] {
        countdown = kRunProgressSteps;
        if (run_progress != nullptr) run_progress->Step(i);
      }
      double tf = 0;
      do {
        tf = Interval(draws.Next(), failure_scale, lambda);
      } while (tf >= kIntervalLimit);
      const double tr = Interval(draws.Next(), repair_scale, repair_speed);

      if (count < 0) {
        paths = intact;
        count = intact_count;
      }
      if (!exp_repair || tr >= tf) {
        const FailureItem& chosen = FailItem(work_matrix, trial_items, lambda, item_count,
                                             element_choice, [&] { return draws.Next(); });
        count = KeepPathsAvoiding(paths, count, chosen.node,
                                  chosen.kind == kNodeItem ? -1 : chosen.node2);
        failure_scale = TimeScale(lambda);
        lambda_cur = lambda;
      }
      if (!walked) {
        walked = true;
        path_len = 0;
        std::fill(std::begin(on_path), std::end(on_path), 0);
      }
      path_row = count;
      T = tf + T;
      if (R < tr) R = tr;
    }
    if (Tmax < T) Tmax = T;
    if (Tmin > T) Tmin = T;
    trial_times[i] = T;
    trial_repairs[i] = R;
    Tc = T + Tc;
    work_matrix = connectivity;
    if (saved_is_intact)
      std::copy_n(saved_paths.begin(), intact_count, paths.begin());
    else
      paths = saved_paths;
  }

  double S = 0;
  double SR = 0;
  Trep = 0;
  for (int i = 0; i < trials; ++i) {
    S = trial_times[i] + S;
    SR = (trial_times[i] + trial_repairs[i]) + SR;
    Trep = trial_repairs[i] + Trep;
  }
  Kr = CheckedDiv(S, SR);
  Trep = Trep / trials;
  Tc = Tc / trials;
}

void Calculation::FailRandomItem(ConnMatrix& matrix, FailureItem* list, double& intensity_sum,
                                 int count) {
  FailItem(matrix, list, intensity_sum, count, ElementChoice::kList,
           [] { return random_source.next(); });
}
