/*
 * Sums each path's intensities with checked arithmetic, row by row up to the first empty row.
 */
#include "calc/path_intensities.h"

#include <algorithm>

#include "platform/crt.h"

int PathIntensities(const PathTable& paths, const double (&rates)[kNodeCount],
                    double link_intensity, double (&path_lambda)[kPathRows]) {
  std::fill(std::begin(path_lambda), std::end(path_lambda), 0.0);
  int count = 0;
  for (int r = 0; r < kPathRows && paths[r][0] != -1; ++r) {
    int nodes = 0;
    for (int s = 0; s < kNodeCount && paths[r][s] != -1; ++s) {
      path_lambda[r] = CheckedAdd(path_lambda[r], rates[paths[r][s]]);
      nodes = nodes + 1;
    }
    // A path of n nodes has n - 1 links: rates 1, 2 and 3 with link intensity 0.5 give 6 + 2 * 0.5
    // = 7.
    path_lambda[r] = CheckedAdd(path_lambda[r], CheckedMul(nodes - 1, link_intensity));
    count = count + 1;
  }
  return count;
}
