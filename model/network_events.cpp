/*
 * Broadcasts table changes through one process-wide object, created on first use.
 */
#include "model/network_events.h"

NetworkEvents& network_events() {
  static NetworkEvents events;
  return events;
}

void NotifyNetworkChanged() {
  emit network_events().changed();
}
