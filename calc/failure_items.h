// An element that can fail in the trials: a node or a link.
#pragma once

#include <cstdint>

#include "platform/errors.h"

constexpr int kMaxFailureItems = 45;

enum : std::uint8_t { kNodeItem = 1, kLinkItem = 2 };

struct FailureItem {
  std::uint8_t kind;   // kNodeItem or kLinkItem
  std::int32_t node;   // the node; for a link the end with the larger number
  std::int32_t node2;  // for a link the end with the smaller number
  double rate;         // failure intensity; 0 once failed in a trial
};

// Raised instead of writing a 46th item: one-way links can join all ten nodes of
// fewer than 144 paths with more links than the list holds.
class ETooManyFailureItems : public Exception {
 public:
  ETooManyFailureItems();
};
