// The main window's side of the network's changes: the Tables tab following them,
// the menu "&Правка" with undo and redo, the topology check box after an undo or an
// opened file, and the mark on results made on another network.
#include <QMenuBar>
#include <QSignalBlocker>

#include "app/mfUnit.h"
#include "model/network_events.h"
#include "ui/network_store.h"
#include "ui/tables_view.h"

namespace {

const QString kOtherNetworkNote =
    QStringLiteral("Результаты получены для другой сети: таблицы изменены после расчёта");

// The stack gives an empty text when there is no step to undo or redo, which leaves the bare verb.
QString StepText(const QString& verb, const QString& step) {
  return step.isEmpty() ? verb : verb + QStringLiteral(": ") + step;
}

}  // namespace

// menu_analysis must exist already, as the new menu is inserted before it. Everything is connected
// after the stack is cleared.
void TForm1::SetUpNetworkHistory() {
  tables_view = new TablesView(jfrTable, ConnectivityTable, edit_frtie, this);
  QUndoStack& stack = network_undo().stack;
  stack.clear();  // a new window starts a new history

  menu_edit = new QMenu(QStringLiteral("&Правка"), menuBar());
  menu_edit->setObjectName(QStringLiteral("menu_edit"));
  action_undo = menu_edit->addAction(QStringLiteral("&Отменить"));
  action_undo->setObjectName(QStringLiteral("action_undo"));
  action_undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  action_redo = menu_edit->addAction(QStringLiteral("&Повторить"));
  action_redo->setObjectName(QStringLiteral("action_redo"));
  action_redo->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  menuBar()->insertMenu(menu_analysis->menuAction(), menu_edit);
  addActions({action_undo, action_redo});

  // Holding the stack by reference works because network_undo() keeps it in a function-local
  // static, which outlives the window.
  auto update_actions = [this, &stack] {
    action_undo->setEnabled(stack.canUndo());
    action_undo->setText(StepText(QStringLiteral("&Отменить"), stack.undoText()));
    action_redo->setEnabled(stack.canRedo());
    action_redo->setText(StepText(QStringLiteral("&Повторить"), stack.redoText()));
  };
  // The signals report only later changes, so the initial state is set by hand.
  update_actions();
  connect(&stack, &QUndoStack::indexChanged, this, update_actions);
  connect(&stack, &QUndoStack::cleanChanged, this, update_actions);
  connect(action_undo, &QAction::triggered, &stack, &QUndoStack::undo);
  connect(action_redo, &QAction::triggered, &stack, &QUndoStack::redo);
  // restored comes only from undo and redo. An ordinary store sends changed alone and leaves the
  // check box to the command that made it.
  connect(&network_undo(), &NetworkUndo::restored, this, [this] { ShowTopologyOf(connectivity); });
  connect(&network_events(), &NetworkEvents::changed, this, &TForm1::MarkResultsNetwork);
}

// A matrix that is neither of the two built-in ones leaves the check box as it is.
void TForm1::ShowTopologyOf(const ConnMatrix& matrix) {
  if (matrix != topology_base && matrix != topology_extended) return;
  // Without the blocker, setting the box would emit its signals as if the user had switched the
  // topology.
  const QSignalBlocker quiet(CheckBox2);
  CheckBox2->setChecked(matrix == topology_extended);
}

// False while results_tables is empty, so the dereference happens only when there are tables to
// compare.
bool TForm1::ResultsFromOtherNetwork() const {
  return results_tables && !SameRunTables(*results_tables, CurrentNetworkTables());
}

void TForm1::MarkResultsNetwork() {
  const bool other = ResultsFromOtherNetwork();
  for (QWidget* result : {static_cast<QWidget*>(text_Tc), static_cast<QWidget*>(text_Tmin),
                          static_cast<QWidget*>(text_Tmax), static_cast<QWidget*>(text_Trep),
                          static_cast<QWidget*>(text_Kr)}) {
    // An old note is cut off before a new one is added, so repeated changes do not pile notes up.
    // When an undo brings back the tables of the run, the note is removed and the plain tip
    // remains.
    QString tip = result->toolTip();
    const qsizetype note = tip.indexOf(QStringLiteral("\n") + kOtherNetworkNote);
    if (note >= 0) tip.truncate(note);
    if (other) tip += QStringLiteral("\n") + kOtherNetworkNote;
    result->setToolTip(tip);
  }
}
