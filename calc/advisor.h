// What to change in a network: every link that could be added, every pair of them, and
// every element made better, each measured exactly on the changed network.
//
//   AdvisorInput in = ...;                       // the network, the target, t*
//   AdvisorLinks links = MeasureLinks(in);       // today and every candidate link
//   std::vector<Ranked> r = RankLinks(links, AdvisorMeasure::kMttf);
//   r[0].index -> links.candidates[...]          // best first
//
// Every figure is measured for every measure at once, so that switching the measure only
// sorts again. A measure is one entry of AdvisorMeasure and of MeasureFigures.
#pragma once

#include <array>
#include <vector>

#include <QString>

#include "calc/network_elements.h"
#include "calc/progress.h"
#include "model/repair_intensities.h"

enum class AdvisorMeasure {
  kMttf,          // the exact mean time to failure, restoration off
  kConnectedAt,   // the probability of connection at t*
  kAvailability,  // the steady-state availability with the repair intensities
};
constexpr int kAdvisorMeasures = 3;
// The measure that breaks ties of an infinite one.
AdvisorMeasure NextMeasure(AdvisorMeasure measure);

struct AdvisorInput {
  ConnMatrix matrix = {};
  double rates[kNodeCount] = {};
  double link_rate = 0;
  int start = 0;
  int end = 0;
  NodeSet terminals = 0;     // 0: the pair start -> end; else these nodes from the start
  double t_star = 0;         // the time of kConnectedAt
  RepairIntensities repair;  // of kAvailability; an added link takes the common one
};

using Figures = std::array<double, kAdvisorMeasures>;  // indexed by AdvisorMeasure

// Every measure of the network `matrix` (the input's other tables); raises ENegativeRate
// for a negative intensity of an element.
Figures MeasureNetwork(const AdvisorInput& input, const ConnMatrix& matrix,
                       const KeepGoing& keep_going = {});

struct CandidateLink {
  int a = 0;  // a > b; entries [a][b] and [b][a] both 0 today
  int b = 0;
  Figures figures = {};  // with this link added
};

struct CandidatePair {
  int first = 0;  // indices into AdvisorLinks::candidates, first < second
  int second = 0;
  Figures figures = {};
};

struct AdvisorLinks {
  Figures today = {};
  std::vector<CandidateLink> candidates;  // by a, then b
};

// The pairs of nodes whose two entries are 0, by a then b.
std::vector<CandidateLink> CandidateLinks(const ConnMatrix& matrix);
// `matrix` with both entries of the link set to 1.
ConnMatrix WithLink(const ConnMatrix& matrix, const CandidateLink& link);

AdvisorLinks MeasureLinks(const AdvisorInput& input, const KeepGoing& keep_going = {});
// Every pair of the candidates.
std::vector<CandidatePair> MeasureLinkPairs(const AdvisorInput& input, const AdvisorLinks& links,
                                            const KeepGoing& keep_going = {});

// Relative step of the difference that gives the mean's derivative.
constexpr double kDerivativeStep = 1e-4;

struct ElementChange {
  FailureItem element = {};
  int index = 0;         // in the engine's element list
  Figures halved = {};   // its intensity halved
  Figures perfect = {};  // it never fails
  Figures slope = {};    // d measure / d its intensity: kConnectedAt exact, kMttf and
                         // kAvailability a central difference of ±kDerivativeStep of
                         // the intensity (forward from 0 for an intensity 0)
};

struct AdvisorElements {
  Figures today = {};
  std::vector<ElementChange> elements;  // in the engine's order
};

AdvisorElements MeasureElements(const AdvisorInput& input, const KeepGoing& keep_going = {});

// One row of a ranking, best first.
struct Ranked {
  int index = 0;          // into the list ranked
  double value = 0;       // the measure
  double gain = 0;        // value - today; NaN when both are infinite
  double percent = 0;     // gain / today in %; NaN when today is 0 or infinite
  bool together = false;  // pairs: the pair gains more than its two links' gains added
};

struct Ranking {
  std::vector<Ranked> rows;
  bool by_next = false;  // some value is infinite: ties ranked by the next measure
};

Ranking RankLinks(const AdvisorLinks& links, AdvisorMeasure measure);
// The best `count` pairs.
Ranking RankLinkPairs(const AdvisorLinks& links, const std::vector<CandidatePair>& pairs,
                      AdvisorMeasure measure, int count = 20);
// By the halved figures.
Ranking RankElements(const AdvisorElements& elements, AdvisorMeasure measure);

// The report's view: the candidate links ranked by a measure, best first.
std::vector<CandidateLink> BestLinks(const AdvisorInput& input, AdvisorMeasure measure, int count);
