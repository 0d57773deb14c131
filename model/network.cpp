/*
 * Keeps the process-wide network tables and replaces the whole connection matrix when the topology
 * check box is clicked. The public names are references into the storage here, so `connectivity`
 * and `active.entries` are the same matrix. A click copies first and notifies afterwards, so
 * listeners that read the tables find the new links.
 */
#include "model/network.h"

#include <algorithm>

#include "app/mfUnit.h"
#include "model/network_events.h"

namespace {

// A connection matrix as a value, so that the active one can start as a copy.
struct MatrixTable {
  ConnMatrix entries;
};

// A tree of nine links: 0-1, 1-2, 2-3, 2-6, 2-8, 3-4, 4-5, 6-7, 8-9.
constexpr MatrixTable kTree = {{
    {0, 1, 0, 0, 0, 0, 0, 0, 0, 0},  //
    {1, 0, 1, 0, 0, 0, 0, 0, 0, 0},  //
    {0, 1, 0, 1, 0, 0, 1, 0, 1, 0},  //
    {0, 0, 1, 0, 1, 0, 0, 0, 0, 0},  //
    {0, 0, 0, 1, 0, 1, 0, 0, 0, 0},  //
    {0, 0, 0, 0, 1, 0, 0, 0, 0, 0},  //
    {0, 0, 1, 0, 0, 0, 0, 1, 0, 0},  //
    {0, 0, 0, 0, 0, 0, 1, 0, 0, 0},  //
    {0, 0, 1, 0, 0, 0, 0, 0, 0, 1},  //
    {0, 0, 0, 0, 0, 0, 0, 0, 1, 0},
}};

// The tree plus the additional links 0-7, 1-6, 1-8, 4-7, 5-9.
constexpr MatrixTable kExtended = {{
    {0, 1, 0, 0, 0, 0, 0, 1, 0, 0},  //
    {1, 0, 1, 0, 0, 0, 1, 0, 1, 0},  //
    {0, 1, 0, 1, 0, 0, 1, 0, 1, 0},  //
    {0, 0, 1, 0, 1, 0, 0, 0, 0, 0},  //
    {0, 0, 0, 1, 0, 1, 0, 1, 0, 0},  //
    {0, 0, 0, 0, 1, 0, 0, 0, 0, 1},  //
    {0, 1, 1, 0, 0, 0, 0, 1, 0, 0},  //
    {1, 0, 0, 0, 1, 0, 1, 0, 0, 0},  //
    {0, 1, 1, 0, 0, 0, 0, 0, 0, 1},  //
    {0, 0, 0, 0, 0, 1, 0, 0, 1, 0},
}};

// A separate copy: edits made through `connectivity` leave the built-in tree intact for a later
// switch back.
MatrixTable active = kTree;

}  // namespace

const ConnMatrix& topology_base = kTree.entries;
const ConnMatrix& topology_extended = kExtended.entries;
ConnMatrix& connectivity = active.entries;

double node_rates[kNodeCount] = {6.77718e-05, 6.64203e-05, 7.14221e-05, 7.27992e-05, 8.6483e-05,
                                 6.0123e-05,  8.45783e-05, 5.78592e-05, 6.51966e-05, 3.72877e-05};

double link_rate = 2e-07;

void SelectTopology(bool extended) {
  const ConnMatrix& source = extended ? topology_extended : topology_base;
  // All 100 entries are overwritten, so links edited by hand since the last switch are lost.
  // Nobody is told here; the caller has to notify.
  std::copy(&source[0][0], &source[0][0] + kNodeCount * kNodeCount, &connectivity[0][0]);
}

void TForm1::CheckBox2Click(TObject*) {
  SelectTopology(CheckBox2->Checked());
  NotifyNetworkChanged();
}
