// Keeps the process-wide network tables as they are and puts them back when it goes,
// so that a test may edit them freely.
#pragma once

#include <algorithm>
#include <iterator>

#include "model/network.h"

class SavedNetwork {
 public:
  SavedNetwork() {
    matrix_ = connectivity;
    std::copy(std::begin(node_rates), std::end(node_rates), std::begin(rates_));
    link_rate_ = link_rate;
  }
  ~SavedNetwork() {
    connectivity = matrix_;
    std::copy(std::begin(rates_), std::end(rates_), std::begin(node_rates));
    link_rate = link_rate_;
  }
  SavedNetwork(const SavedNetwork&) = delete;
  SavedNetwork& operator=(const SavedNetwork&) = delete;

  double saved_link_rate() const { return link_rate_; }

 private:
  ConnMatrix matrix_;
  double rates_[kNodeCount];
  double link_rate_;
};
