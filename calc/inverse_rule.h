// Points and weights for ∫₀^∞ Σ_F c_F e^(-Λ_F s) ds with c_F >= 0 and every Λ_F in a known
// range: an exponential sum Σ_j w_j e^(-Λ s_j) that gives 1/Λ to 1e-15 relative for every
// Λ in the range. The weights are positive, so the bound holds for the whole sum.
#pragma once

#include <utility>
#include <vector>

// (s_j, w_j) for Λ in [low, high], 0 < low <= high, both finite.
std::vector<std::pair<double, double>> InverseRule(double low, double high);
