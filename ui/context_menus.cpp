// Context menus and tooltips of the "Расчеты" tab.
#include "app/mfUnit.h"
#include "platform/convert.h"

// With ActionsContextMenu Qt builds the popup from the widget's own action list, in the order the
// actions were added. Only the copy-image action is created here; action_save_chart and
// action_copy_results must exist before this runs.
void TForm1::SetUpContextMenus() {
  action_copy_chart_image = new QAction(QStringLiteral("Копировать &изображение"), this);
  action_copy_chart_image->setObjectName(QStringLiteral("action_copy_chart_image"));
  bgChart->setContextMenuPolicy(Qt::ActionsContextMenu);
  bgChart->addActions({action_save_chart, action_copy_chart_image});
  for (QWidget* result : {text_Tc, text_Tmin, text_Tmax, text_Trep, text_Kr}) {
    result->setContextMenuPolicy(Qt::ActionsContextMenu);
    result->addAction(action_copy_results);
  }
}

// setToolTip replaces the whole text, so a note that MarkResultsNetwork has appended would be lost
// if this ran after it.
void TForm1::SetUpToolTips() {
  text_Tc->setToolTip(QStringLiteral("Среднее время до отказа сети по всем опытам"));
  text_Tmin->setToolTip(QStringLiteral("Наименьшее время до отказа сети среди опытов"));
  text_Tmax->setToolTip(QStringLiteral("Наибольшее время до отказа сети среди опытов"));
  text_Trep->setToolTip(QStringLiteral(
      "Среднее по опытам наибольшее время восстановления (при включённом восстановлении)"));
  text_Kr->setToolTip(QStringLiteral(
      "Доля времени до отказа в сумме времени до отказа и наибольшего времени восстановления "
      "(при включённом восстановлении)"));
  // The cast is unchecked: it relies on SetUpChart having added the bar series first, at index 0.
  auto* bars = static_cast<TBarSeries*>(bgChart->Series(0));
  bars->SetPointToolTip([bars](int index) {
    return QStringLiteral("Опытов на интервал (доля по высоте столбца): %1\nВысота P(t): %2")
        .arg(bars->Label(index), FormatFloat(QStringLiteral("0.####"), bars->YValue(index)));
  });
}
