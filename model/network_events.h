// Tells whoever shows the network tables that they have changed: a stored edit of
// the Tables tab, the topology switch, an opened file, an edit in the scheme.
#pragma once

#include <QObject>

class NetworkEvents : public QObject {
  Q_OBJECT
 signals:
  void changed();
};

NetworkEvents& network_events();

// To be called by every writer of connectivity, node_rates or link_rate once it has
// written, also when it stopped part of the way.
void NotifyNetworkChanged();
