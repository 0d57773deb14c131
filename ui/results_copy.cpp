// "Копировать результаты": the parameter fields and the five results as shown, one
// "name<TAB>value" line each, to the clipboard.
#include <QApplication>
#include <QClipboard>

#include "app/mfUnit.h"

// Labels come from the widgets' accessible names, so changing those changes the copied text too.
// The run's own lines come last, and there are none while shown_seed is empty.
void TForm1::action_copy_resultsClick(TObject*) {
  // Every entry must be a QLineEdit: the loop below casts to that type without checking.
  const QWidget* const fields[] = {edit_jstart, edit_jend, edit_ntests, edit_nbars,
                                   edit_repair_speed};
  const TStaticText* const results[] = {text_Tc, text_Tmin, text_Tmax, text_Trep, text_Kr};
  QString text;
  const auto line = [&text](const QString& name, const QString& value) {
    text += name + QLatin1Char('\t') + value + QLatin1Char('\n');
  };
  for (const QWidget* field : fields)
    line(field->accessibleName(), static_cast<const QLineEdit*>(field)->text());
  line(CheckBox1->text(), CheckBox1->Checked() ? QStringLiteral("да") : QStringLiteral("нет"));
  for (const TStaticText* result : results) line(result->accessibleName(), result->Text());
  for (const QString& run_line : ShownRunLines(QLatin1Char('\t')))
    text += run_line + QLatin1Char('\n');
  QApplication::clipboard()->setText(text);
}
