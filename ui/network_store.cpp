/*
 * Keeps changes to the network tables and to single fields as commands on one shared undo stack. A
 * store compares the new tables with the current ones and pushes a command; the push itself runs
 * redo, which does the writing and the notification.
 */
#include "ui/network_store.h"

#include <QLineEdit>
#include <QPointer>
#include <QUndoCommand>

#include "model/network_events.h"

namespace {

class TablesCommand : public QUndoCommand {
 public:
  TablesCommand(const NetworkTables& before, const NetworkTables& after, const QString& what)
      : QUndoCommand(what), before_(before), after_(after) {}

  void undo() override { Restore(before_); }
  // QUndoStack::push calls redo at once. That first call is the store itself, so it must not emit
  // restored; later calls are real redos.
  void redo() override {
    if (first_) {
      first_ = false;
      WriteNetworkTables(after_);
      NotifyNetworkChanged();
      return;
    }
    Restore(after_);
  }

 private:
  static void Restore(const NetworkTables& tables) {
    WriteNetworkTables(tables);
    NotifyNetworkChanged();
    emit network_undo().restored();
  }

  NetworkTables before_;
  NetworkTables after_;
  bool first_ = true;
};

class FieldCommand : public QUndoCommand {
 public:
  FieldCommand(QLineEdit* field, const QString& after, const QString& what)
      : QUndoCommand(what), field_(field), before_(field->text()), after_(after) {}

  void undo() override { Write(before_); }
  void redo() override { Write(after_); }

 private:
  void Write(const QString& text) {
    if (field_) field_->setText(text);
  }

  // Becomes null when the field is destroyed; the step then does nothing.
  QPointer<QLineEdit> field_;
  QString before_;
  QString after_;
};

}  // namespace

NetworkUndo::NetworkUndo() {
  // QUndoStack accepts a limit only while it is empty.
  stack.setUndoLimit(kUndoSteps);
}

NetworkUndo& network_undo() {
  static NetworkUndo undo;
  return undo;
}

void StoreNetworkTables(const NetworkTables& after, const QString& what) {
  const NetworkTables before = CurrentNetworkTables();
  // Listeners are still told, but no empty step is pushed.
  if (after == before) {
    NotifyNetworkChanged();
    return;
  }
  const QString name = what.isEmpty() ? DescribeTablesChange(before, after) : what;
  network_undo().stack.push(new TablesCommand(before, after, name));
}

void StoreFieldText(QLineEdit* field, const QString& text, const QString& what) {
  if (field->text() == text) return;
  network_undo().stack.push(new FieldCommand(field, text, what));
}
