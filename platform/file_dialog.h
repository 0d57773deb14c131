// Qt's own file dialog, modal over the active window, named "FileDialog". Filters
// as in QFileDialog ("Сеть Velmarin (*.json);;Все файлы (*)"); an empty text when
// the user cancels. Every dialog opens in the folder of the file last chosen in any
// of them since the program started (at first the working folder); the folder is
// kept in memory only. A proposed name fills the name field.
#pragma once

#include <QString>

class QWidget;

QString AskFileToOpen(QWidget* parent, const QString& title, const QString& filters,
                      const QString& proposed_name = QString());
// A name typed without an extension gets the one of the chosen filter; an existing
// file is replaced only when the user confirms it.
QString AskFileToSave(QWidget* parent, const QString& title, const QString& filters,
                      const QString& proposed_name = QString());
