// The main chart's analytic curve as a figure: the paths taken as independent.
#pragma once

#include "calc/progress.h"

// ∫₀^∞ (1 - ∏ᵣ (1 - e^(-Λᵣ t))) dt, +∞ when some Λᵣ is 0; 0 without paths.
double IndependentPathsMttf(const double* path_lambda, int count, const KeepGoing& keep_going);
// 1 - ∏ᵣ (1 - e^(-Λᵣ t)).
double IndependentPathsR(const double* path_lambda, int count, double t);
