// The cells of the "Таблицы" tab against the stored tables. Each cell remembers the
// text it was given from the stored value and that value; a cell whose text is still
// that text and that the user has not typed into stands for the stored value bit for
// bit, however the display rounds it. A cell whose text does not show its value
// exactly carries the full value in its tooltip.
#pragma once

#include <QObject>
#include <QString>

#include "model/network_tables.h"

class FocusOnError;
class QLineEdit;
class TStringGrid;

class TablesView : public QObject {
  Q_OBJECT
 public:
  // Node intensities in row 1 of `rates`, entry [r][c] in cell (c + 1, r + 1) of
  // `matrix`, the link intensity in `link`. Follows every change of the tables.
  TablesView(TStringGrid* rates, TStringGrid* matrix, QLineEdit* link, QObject* parent);

  // Every cell from the tables, typed texts included (the tab's showing).
  void ShowAll();
  // The texts the user changed, read into `after` column by column as the tab stores
  // them; a text that does not convert throws with `focus` on its cell, what was read
  // before it already in `after`. Each cell read loses its mark.
  void Read(NetworkTables& after, FocusOnError& focus);
  // A typed or pasted text not yet stored.
  bool HasUnstoredEdits() const;

 private:
  // After any change of the tables: a cell whose value changed shows the new one,
  // unless the user typed into it: that keeps its text and names the stored value.
  void Follow();
  bool RateTouched(int node) const;
  bool EntryTouched(int r, int c) const;
  bool LinkTouched() const;
  void ShowRate(int node);
  void ShowEntry(int r, int c);
  void ShowLink();

  TStringGrid* rates_;
  TStringGrid* matrix_;
  QLineEdit* link_;
  bool filled_ = false;  // nothing shown before the tab's first showing
  NetworkTables shown_;  // the values the texts were given from
  QString rate_texts_[kNodeCount];
  QString entry_texts_[kNodeCount][kNodeCount];  // [r][c]
  QString link_text_;
};
