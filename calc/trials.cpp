#include "calc/trials.h"

#include <algorithm>
#include <cmath>

#include "app/mfUnit.h"
#include "calc/clean_rows.h"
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
constexpr double kTminStart = 268435455.0;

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

}  // namespace

void TForm1::Simulate(int jstart, int jend, int ntests) {
  if (ntests > kMaxTrials) throw ETooManyTrials(ntests);
  FailureItem items[kMaxFailureItems] = {};
  FailureItem trial_items[kMaxFailureItems];
  double trial_repairs[kMaxTrials];

  std::fill(std::begin(node_listed), std::end(node_listed), 0);
  std::fill(&link_listed[0][0], &link_listed[0][0] + kNodeCount * kNodeCount, 0);
  Tc = 0;
  Tmax = 0;
  Tmin = kTminStart;
  std::copy(&connectivity[0][0], &connectivity[0][0] + kNodeCount * kNodeCount, &work_matrix[0][0]);
  std::copy(&saved_paths[0][0], &saved_paths[0][0] + kPathRows * kNodeCount, &paths[0][0]);
  const int saved_clean_from = CleanFrom(saved_paths);
  const WatchedTable watched(paths, saved_clean_from);
  int link_count = 0;
  const int item_count = ListFailureItems(link_count, items);
  RefuseNegativeRates(items, item_count, paths);
  double lambda_sum = CheckedMul(link_count, link_rate);
  for (int n = 0; n < kNodeCount; ++n)
    if (node_listed[n] == 1) lambda_sum = CheckedAdd(node_rates[n], lambda_sum);

  int steps_to_progress = kProgressSteps;
  for (int i = 0; i < ntests; ++i) {
    std::copy(items, items + item_count, trial_items);
    lambda_cur = lambda_sum;
    double T = 0;
    double R = 0;
    while (paths[0][0] != -1) {
      double tf = 0;
      do {
        tf = ExponentialTime(random_source.next(), lambda_cur);
      } while (tf >= kIntervalLimit);
      const double tr = ExponentialTime(random_source.next(), repair_speed);
      if (!exp_repair || tr >= tf) FailRandomItem(work_matrix, trial_items, lambda_cur, item_count);
      FindPaths(jstart, jend, work_matrix, 1);
      T = tf + T;
      if (R < tr) R = tr;
      if (--steps_to_progress == 0) [[unlikely]] {
        steps_to_progress = kProgressSteps;
        if (run_progress != nullptr) run_progress->Step(i);
      }
    }
    if (Tmax < T) Tmax = T;
    if (Tmin > T) Tmin = T;
    trial_times[i] = T;
    trial_repairs[i] = R;
    Tc = T + Tc;
    std::copy(&connectivity[0][0], &connectivity[0][0] + kNodeCount * kNodeCount,
              &work_matrix[0][0]);
    RestoreIntact(paths, saved_paths, saved_clean_from);
  }

  double S = 0;
  double SR = 0;
  Trep = 0;
  for (int i = 0; i < ntests; ++i) {
    S = trial_times[i] + S;
    SR = (trial_times[i] + trial_repairs[i]) + SR;
    Trep = trial_repairs[i] + Trep;
  }
  Kr = CheckedDiv(S, SR);
  Trep = Trep / ntests;
  Tc = Tc / ntests;
}

void TForm1::FailRandomItem(ConnMatrix& matrix, FailureItem* list, double& intensity_sum,
                            int count) {
  int i = 0;
  for (;;) {
    const double u = kDrawScale * intensity_sum * random_source.next();
    if (u <= list[i].rate) break;
    if (++i == count) i = 0;
  }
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
}
