/*
 * Keeps the grid cells and the link field in step with the global network tables. For each cell it
 * remembers the text last shown or read and the value behind it, and the Touched tests compare the
 * cell with that memory to tell typed text from displayed text. ShowAll fills everything and must
 * run before Follow does any work. After that, Read takes typed texts into the caller's tables,
 * while Follow answers changes of the stored tables without overwriting typed text.
 */
#include "ui/tables_view.h"

#include <QLineEdit>
#include <cmath>

#include "model/network_events.h"
#include "platform/convert.h"
#include "platform/error_focus.h"
#include "platform/grid.h"

namespace {

// Node intensities with 11 decimals, the link intensity with 10.
QString RateText(double value) {
  return FloatToStrF(value, TFloatFormat::ffFixed, 10, 11);
}

QString LinkText(double value) {
  return FloatToStrF(value, TFloatFormat::ffFixed, 9, 10);
}

// The general format with the fewest significant digits, 15 to 17, that read back
// as the same double.
QString FullText(double value) {
  // 0.1 already reads back at 15 digits; 0.1 + 0.2 reads as 0.3 at 15 and 16, so it falls through
  // to 17 digits, which are enough for any double.
  for (int digits = 15; digits < 17; ++digits) {
    const QString text = FloatToStrF(value, TFloatFormat::ffGeneral, digits, 0);
    if (SameBits(StrToFloat(text), value)) return text;
  }
  return FloatToStrF(value, TFloatFormat::ffGeneral, 17, 0);
}

QString StoredHint(const QString& value_text) {
  return QStringLiteral("Хранится значение %1").arg(value_text);
}

// Empty when the text reads back as the value.
QString ExactHint(const QString& text, double value) {
  // The finite test comes first, so the text of an infinity or NaN is never parsed. 0.25 gets no
  // hint; 1/3 is cut by the fixed decimals and gets one.
  if (!std::isfinite(value) || SameBits(StrToFloat(text), value)) return QString();
  return StoredHint(FullText(value));
}

QString ConflictHint(const QString& value_text) {
  return QStringLiteral(
             "Хранится значение %1, изменённое после ввода этого текста; "
             "«Обновить» сохранит введённый текст")
      .arg(value_text);
}

// FullText parses its own output, so non-finite values go round it.
QString FiniteFullText(double value) {
  return std::isfinite(value) ? FullText(value) : FloatToStr(value);
}

}  // namespace

TablesView::TablesView(TStringGrid* rates, TStringGrid* matrix, QLineEdit* link, QObject* parent)
    : QObject(parent), rates_(rates), matrix_(matrix), link_(link) {
  connect(&network_events(), &NetworkEvents::changed, this, &TablesView::Follow);
}

void TablesView::ShowAll() {
  for (int c = 0; c < kNodeCount; ++c) {
    matrix_->SetCells(c + 1, 0, IntToStr(c));
    matrix_->SetCells(0, c + 1, IntToStr(c));
    rates_->SetCells(c, 0, IntToStr(c));
    ShowRate(c);
    for (int r = 0; r < kNodeCount; ++r) ShowEntry(r, c);
  }
  ShowLink();
  filled_ = true;
}

// Text, value and cell change together; a remembered text that differed from the cell would make
// it count as typed into.
void TablesView::ShowRate(int node) {
  const double value = node_rates[node];
  rate_texts_[node] = RateText(value);
  shown_.node_rates[node] = value;
  rates_->SetCells(node, 1, rate_texts_[node]);
  rates_->SetCellHint(node, 1, ExactHint(rate_texts_[node], value));
}

// Integers display exactly, so any earlier hint is just cleared.
void TablesView::ShowEntry(int r, int c) {
  entry_texts_[r][c] = IntToStr(connectivity[r][c]);
  shown_.connectivity[r][c] = connectivity[r][c];
  matrix_->SetCells(c + 1, r + 1, entry_texts_[r][c]);
  matrix_->SetCellHint(c + 1, r + 1, QString());
}

void TablesView::ShowLink() {
  link_text_ = LinkText(link_rate);
  shown_.link_rate = link_rate;
  // setText also resets the field's modified flag, so the link counts as untouched afterwards.
  link_->setText(link_text_);
  link_->setToolTip(ExactHint(link_text_, link_rate));
}

// The mark catches a retyped identical text, the comparison a text changed without a mark. Before
// the first ShowAll there is nothing to compare with, so every cell counts as touched.
bool TablesView::RateTouched(int node) const {
  return !filled_ || rates_->IsMarked(node, 1) || rates_->Cells(node, 1) != rate_texts_[node];
}

bool TablesView::EntryTouched(int r, int c) const {
  return !filled_ || matrix_->IsMarked(c + 1, r + 1) ||
         matrix_->Cells(c + 1, r + 1) != entry_texts_[r][c];
}

bool TablesView::LinkTouched() const {
  return !filled_ || link_->isModified() || link_->text() != link_text_;
}

bool TablesView::HasUnstoredEdits() const {
  // Without this test an unfilled tab would report edits, since the Touched tests return true
  // then.
  if (!filled_) return false;
  for (int c = 0; c < kNodeCount; ++c) {
    if (RateTouched(c)) return true;
    for (int r = 0; r < kNodeCount; ++r)
      if (EntryTouched(r, c)) return true;
  }
  return LinkTouched();
}

void TablesView::Read(NetworkTables& after, FocusOnError& focus) {
  for (int c = 0; c < kNodeCount; ++c) {
    focus.Set(rates_, c, 1);
    if (RateTouched(c)) {
      const QString text = rates_->Cells(c, 1);
      // Conversion precedes the updates below: if it throws, the remembered text, value and mark
      // stay, and the cell is still touched at the next Read.
      after.node_rates[c] = StrToFloat(text);
      // The typed text becomes the remembered one, so the cell keeps the user's spelling and
      // Follow sees no difference once the same value is stored.
      rate_texts_[c] = text;
      shown_.node_rates[c] = after.node_rates[c];
      rates_->SetCellHint(c, 1, QString());
    }
    rates_->Unmark(c, 1);
    for (int r = 0; r < kNodeCount; ++r) {
      focus.Set(matrix_, c + 1, r + 1);
      if (EntryTouched(r, c)) {
        const QString text = matrix_->Cells(c + 1, r + 1);
        after.connectivity[r][c] = StrToInt(text);
        entry_texts_[r][c] = text;
        shown_.connectivity[r][c] = after.connectivity[r][c];
        matrix_->SetCellHint(c + 1, r + 1, QString());
      }
      matrix_->Unmark(c + 1, r + 1);
    }
  }
  focus.Set(link_);
  if (LinkTouched()) {
    const QString text = link_->text();
    after.link_rate = StrToFloat(text);
    link_text_ = text;
    shown_.link_rate = after.link_rate;
    // Does for the link what Unmark does for grid cells.
    link_->setModified(false);
    link_->setToolTip(QString());
  }
}

void TablesView::Follow() {
  if (!filled_) return;
  for (int c = 0; c < kNodeCount; ++c) {
    const double rate = node_rates[c];
    if (SameBits(shown_.node_rates[c], rate)) {
      if (RateTouched(c)) rates_->SetCellHint(c, 1, QString());
    } else if (RateTouched(c)) {
      // shown_ keeps the older value here. If a cell showed 1, the user typed 2 and the table
      // became 3, the hint names 3; should the table return to 1, the branch above clears it.
      rates_->SetCellHint(c, 1, ConflictHint(FiniteFullText(rate)));
    } else {
      ShowRate(c);
    }
    for (int r = 0; r < kNodeCount; ++r) {
      const int entry = connectivity[r][c];
      if (shown_.connectivity[r][c] == entry) {
        if (EntryTouched(r, c)) matrix_->SetCellHint(c + 1, r + 1, QString());
      } else if (EntryTouched(r, c)) {
        matrix_->SetCellHint(c + 1, r + 1, ConflictHint(IntToStr(entry)));
      } else {
        ShowEntry(r, c);
      }
    }
  }
  if (SameBits(shown_.link_rate, link_rate)) {
    if (LinkTouched()) link_->setToolTip(QString());
  } else if (LinkTouched()) {
    link_->setToolTip(ConflictHint(FiniteFullText(link_rate)));
  } else {
    ShowLink();
  }
}
