// Keeps the process-wide network tables (and the repair intensities beside them) as
// they are and puts them back when it goes, so that a test may edit them freely.
#pragma once

#include <algorithm>
#include <iterator>

#include "model/network.h"
#include "model/repair_intensities.h"

class SavedNetwork {
 public:
  SavedNetwork() {
    matrix_ = connectivity;
    std::copy(std::begin(node_rates), std::end(node_rates), std::begin(rates_));
    link_rate_ = link_rate;
    repair_ = repair_intensities;
  }
  ~SavedNetwork() {
    connectivity = matrix_;
    std::copy(std::begin(rates_), std::end(rates_), std::begin(node_rates));
    link_rate = link_rate_;
    repair_intensities = repair_;
  }
  SavedNetwork(const SavedNetwork&) = delete;
  SavedNetwork& operator=(const SavedNetwork&) = delete;

  double saved_link_rate() const { return link_rate_; }

 private:
  ConnMatrix matrix_;
  double rates_[kNodeCount];
  double link_rate_;
  RepairIntensities repair_;
};
