// Qt's own file dialog, modal over the active window, named "FileDialog". Filters
// as in QFileDialog ("Сеть Velmarin (*.json);;Все файлы (*)"); an empty text when
// the user cancels.
#pragma once

#include <QString>

class QWidget;

QString AskFileToOpen(QWidget* parent, const QString& title, const QString& filters);
// A name typed without an extension gets the one of the chosen filter; an existing
// file is replaced only when the user confirms it. A proposed name fills the name field.
QString AskFileToSave(QWidget* parent, const QString& title, const QString& filters,
                      const QString& proposed_name = QString());
