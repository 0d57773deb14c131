/*
 * Starts a timer before the right click, so that an entry can be picked even while an open menu
 * blocks the caller in its own event loop.
 */
#include "tests/support/context_menu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

bool ChooseFromContextMenu(QWidget* widget, QAction* action) {
  bool chosen = false;
  QTimer watcher;
  watcher.setInterval(5);
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    watcher.stop();
    // Closing a menu without the action lets a blocked caller return.
    if (!menu->actions().contains(action)) {
      menu->close();
      return;
    }
    chosen = true;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
  });
  watcher.start();
  const QPoint at = widget->rect().center();
  QTest::mouseClick(widget, Qt::RightButton, {}, at);
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
  QApplication::sendEvent(widget, &event);
  QApplication::processEvents();
  return chosen;
}
