// The one way the windows change the stored network tables, and its undo history.
//
// StoreNetworkTables(after, what) writes `after` into the tables, tells every window
// once (network_events().changed) and, when anything differs, pushes an undo step
// named `what` ("связь 2–8"; empty: named from what differs). Undo and redo write
// the state before or after bit for bit and tell every window once as well. Every
// command that changes the tables (the Tables tab's "Обновить", the scheme window,
// an opened file, the topology switch, any later command) calls it; it never throws.
// The repair intensities of the availability analysis travel with the tables: the
// "Готовность" tab and the scheme's menu change them by it too.
#pragma once

#include <QObject>
#include <QString>
#include <QUndoStack>

#include "model/network_tables.h"

class QLineEdit;

void StoreNetworkTables(const NetworkTables& after, const QString& what = QString());

// A field of the main window written by a command of another window (the scheme's
// start and end node), as an undo step; the field's own typing is no step.
void StoreFieldText(QLineEdit* field, const QString& text, const QString& what);

class NetworkUndo : public QObject {
  Q_OBJECT
 public:
  static constexpr int kUndoSteps = 1000;
  NetworkUndo();
  QUndoStack stack;

 signals:
  // Undo or redo has put back an earlier state (not sent for a new store).
  void restored();
};

// The process-wide history, at least 100 steps; a new main window clears it.
NetworkUndo& network_undo();
