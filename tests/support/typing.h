// Typing as a user does: into a field over its old text, into a grid cell after a click.
#pragma once

#include <QString>

class QLineEdit;
class TStringGrid;

void RetypeField(QLineEdit* field, const QString& text);
// Clicks the cell, types the text (the first key opens the editor) and commits it with
// Enter.
void TypeIntoCell(TStringGrid* grid, int col, int row, const QString& text);
