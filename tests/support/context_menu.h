// Opens a widget's context menu with a right click and chooses one of its entries
// with the mouse.
#pragma once

class QAction;
class QWidget;

// False when the menu did not open or did not offer the action.
bool ChooseFromContextMenu(QWidget* widget, QAction* action);
