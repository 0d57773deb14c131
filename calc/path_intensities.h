// The failure intensity of each path of a table, as the chart's curve forms it.
#pragma once

#include "calc/paths.h"
#include "model/network.h"

// Per row of the table, its nodes' intensities plus one link intensity per link;
// every other entry 0. Returns the number of paths; a sum beyond a double raises
// EOverflow.
int PathIntensities(const PathTable& paths, const double (&rates)[kNodeCount],
                    double link_intensity, double (&path_lambda)[kPathRows]);
