// The largest diagrams a seeded search over dense networks of one-way and two-way steps
// met (every entry below the diagonal 1 with a probability of 0.5 to 1, above it less;
// ReachDiagram.DISABLED_SearchTheLargestDenseMixedNetworks): two pairs and the ten
// terminals of a third network from node 9. For the engine's tests and benchmarks.
#pragma once

#include "calc/network_elements.h"

inline constexpr ConnMatrix kMixedPair = {{{0, 1, 1, 0, 0, 0, 0, 0, 0, 1},
                                           {1, 0, 0, 1, 1, 1, 1, 0, 1, 0},
                                           {1, 1, 0, 0, 1, 0, 0, 0, 0, 1},
                                           {1, 1, 1, 0, 1, 1, 1, 1, 0, 1},
                                           {1, 1, 1, 1, 0, 1, 1, 1, 1, 0},
                                           {1, 1, 1, 1, 1, 0, 1, 1, 0, 1},
                                           {1, 1, 1, 1, 1, 1, 0, 0, 0, 0},
                                           {1, 1, 1, 1, 1, 1, 0, 0, 1, 1},
                                           {1, 1, 1, 1, 1, 1, 1, 1, 0, 1},
                                           {1, 1, 1, 1, 1, 1, 1, 1, 1, 0}}};  // 9 -> 7
inline constexpr ConnMatrix kMixedPairWide = {{{0, 0, 0, 1, 1, 1, 0, 1, 1, 0},
                                               {1, 0, 0, 0, 0, 1, 0, 0, 0, 1},
                                               {1, 1, 0, 0, 0, 1, 1, 1, 0, 1},
                                               {1, 1, 1, 0, 0, 1, 1, 1, 1, 0},
                                               {1, 1, 1, 1, 0, 0, 1, 0, 1, 1},
                                               {1, 1, 1, 1, 1, 0, 0, 0, 1, 0},
                                               {1, 1, 1, 1, 1, 1, 0, 0, 0, 0},
                                               {1, 1, 1, 1, 1, 1, 1, 0, 1, 1},
                                               {1, 1, 1, 1, 1, 1, 1, 1, 0, 0},
                                               {1, 1, 1, 1, 1, 1, 1, 1, 1, 0}}};  // 8 -> 0
inline constexpr ConnMatrix kMixedTerminals = {{{0, 1, 0, 1, 1, 1, 1, 0, 1, 0},
                                                {1, 0, 1, 0, 1, 1, 0, 1, 1, 1},
                                                {1, 1, 0, 1, 0, 0, 0, 0, 0, 0},
                                                {1, 1, 1, 0, 0, 0, 1, 1, 0, 0},
                                                {1, 1, 1, 1, 0, 0, 1, 0, 0, 1},
                                                {1, 1, 1, 1, 1, 0, 0, 0, 0, 1},
                                                {1, 1, 1, 1, 1, 1, 0, 0, 0, 0},
                                                {1, 1, 1, 1, 1, 1, 1, 0, 0, 0},
                                                {1, 1, 1, 1, 1, 1, 1, 1, 0, 1},
                                                {1, 1, 1, 1, 1, 1, 1, 1, 1, 0}}};  // all ten from 9
