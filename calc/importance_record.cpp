/*
 * Stores node importances together with the inputs they came from, and hands them out only while
 * those inputs still match.
 */
#include "calc/importance_record.h"

#include <cmath>

void ImportanceRecord::Take(const AnalysisInput& input, const NetworkAnalysis& analysis) {
  inputs.Take(input.matrix, input.rates, input.link_rate, input.start, input.end, false, 0, 0);
  // Clearing first keeps values of an earlier analysis from surviving for nodes absent from this
  // one.
  for (double& value : node) value = NAN;
  for (const ItemFigures& figures : analysis.items)
    if (figures.item.kind == kNodeItem) node[figures.item.node] = figures.importance;
}

const double* ImportanceRecord::For(const ConnMatrix& links, const double (&rates_now)[kNodeCount],
                                    double link_intensity, int jstart, int jend) const {
  return inputs.Matches(links, rates_now, link_intensity, jstart, jend, false, 0) ? node : nullptr;
}
