// The nodes' importance from the last exact analysis, with the network and nodes it
// was computed for, so that a picture shows it only while they stand as analysed.
#pragma once

#include "calc/network_analysis.h"
#include "calc/run_record.h"

struct ImportanceRecord {
  RunRecord inputs;              // restoration plays no part in the importance
  double node[kNodeCount] = {};  // NaN for a node that is not a failure item

  void Take(const AnalysisInput& input, const NetworkAnalysis& analysis);
  // The importance of the nodes when the record was taken on these inputs, else null.
  const double* For(const ConnMatrix& links, const double (&rates_now)[kNodeCount],
                    double link_intensity, int jstart, int jend) const;
};
