/*
 * Builds the exact analysis window and fills it from one NetworkAnalysis, an optional simulation
 * run and optional curves. The constructor lays out the tabs, chart, table and buttons without
 * figures. SetInput only stores the network, so it has to come before ShowAnalysis, which hands
 * that network to the pairs and terminals tabs. ShowAnalysis first copies its arguments into
 * members, because the Fill methods it then calls read those members.
 */
#include "ui/analysis_window.h"

#include <qcustomplot.h>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/convert.h"
#include "platform/events.h"
#include "ui/analysis_chart.h"
#include "ui/pairs_tab.h"

namespace {

const QString kInfinity = QStringLiteral("∞");

// A figure on screen: 6 significant digits (copy and save give every digit).
QString Number(double value) {
  // NaN stands for a figure that doesn't exist, so it gets a dash and not a number.
  if (std::isnan(value)) return QStringLiteral("—");
  if (std::isinf(value)) return kInfinity;
  return FloatToStrF(value, TFloatFormat::ffGeneral, 6, 0);
}

// A half-width rounded to two significant digits: more would be noise.
QString Spread(double half_width) {
  if (std::isnan(half_width)) return QStringLiteral("—");
  // Zero, negative and infinite widths leave here, since log10 of them gives no finite power to
  // round by.
  if (!(half_width > 0) || std::isinf(half_width)) return Number(half_width);
  // The power of ten of the second significant digit. For 0.01234, log10 is about -1.9, the floor
  // is -2 and the power -3: 12.34 rounds to 12, giving "0.012" with three decimals. For 1234 the
  // power is 2, giving 1200 with no decimals.
  const int power = static_cast<int>(std::floor(std::log10(half_width))) - 1;
  const double rounded = std::round(half_width / std::pow(10.0, power)) * std::pow(10.0, power);
  return FloatToStrF(rounded, TFloatFormat::ffFixed, 15, std::max(0, -power));
}

// A table cell that sorts by its number, not by its text.
class NumberCell : public QTableWidgetItem {
 public:
  NumberCell(const QString& text, double value) : QTableWidgetItem(text) {
    // The full value is kept beside the text, so values whose six shown digits are the same still
    // sort correctly.
    setData(Qt::UserRole, value);
  }
  bool operator<(const QTableWidgetItem& other) const override {
    const double a = data(Qt::UserRole).toDouble();
    const double b = other.data(Qt::UserRole).toDouble();
    // NaN counts as less than any number and equal to another NaN. Plain < is false both ways for
    // NaN, which would make it equal to everything and break the ordering a sort relies on.
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && !std::isnan(b);
    return a < b;
  }
};

TStaticText* Field(QWidget* parent, const char* name, const QString& accessible) {
  auto* field = new TStaticText(parent);
  field->setObjectName(QString::fromLatin1(name));
  field->setAccessibleName(accessible);
  field->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return field;
}

TButton* Button(QWidget* parent, const char* name, const QString& text) {
  auto* button = new TButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  // A screen reader gets the caption without the shortcut mark and the ellipsis: "Сохранить…" is
  // announced as "Сохранить".
  button->setAccessibleName(QString(text).remove(QLatin1Char('&')).remove(QStringLiteral("…")));
  return button;
}

}  // namespace

QString ItemName(const FailureItem& item) {
  return ElementName(item);
}

// Creates the controls and binds the buttons; the figures come with ShowAnalysis. analysis_tabs
// has to be created before the pairs and terminals pages, which take it as their parent.
Tform_analysis::Tform_analysis(QWidget* owner) : TForm(owner) {
  setObjectName(QStringLiteral("form_analysis"));
  setWindowTitle(QStringLiteral("Точный расчёт надёжности"));
  SetPosition(TPosition::poDesktopCenter);
  resize(1200, 720);
  // No larger than the screen's free area leaves room for its frame.
  if (const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen()) {
    const QSize free = screen->availableGeometry().size();
    // With a free area of 1366 by 728 the width stays 1200, as 1350 would fit, and the height
    // drops from 720 to 680.
    resize(std::min(width(), free.width() - 16), std::min(height(), free.height() - 48));
  }

  auto* root = new QWidget(this);
  setCentralWidget(root);
  auto* root_layout = new QVBoxLayout(root);
  // The pages scroll where the screen is smaller than they need; the buttons stay.
  auto* pages = new QScrollArea(root);
  pages->setObjectName(QStringLiteral("analysis_pages"));
  pages->setWidgetResizable(true);
  pages->setFrameShape(QFrame::NoFrame);
  // Keeps the scroll area itself from being a stop on the way round with Tab.
  pages->setFocusPolicy(Qt::NoFocus);
  analysis_tabs = new QTabWidget(pages);
  analysis_tabs->setObjectName(QStringLiteral("analysis_tabs"));
  analysis_tabs->setAccessibleName(QStringLiteral("Разделы анализа"));
  pages->setWidget(analysis_tabs);
  root_layout->addWidget(pages, 1);
  auto* central = new QWidget(analysis_tabs);
  analysis_tabs->addTab(central, QStringLiteral("Два узла"));
  pairs_tab = new PairsTab(analysis_tabs);
  analysis_tabs->addTab(pairs_tab, QStringLiteral("Все пары"));
  analysis_tabs->addTab(TerminalsPage(), QStringLiteral("Терминалы"));
  auto* layout = new QVBoxLayout(central);

  auto* figures = new QFormLayout;
  text_summary = Field(central, "text_summary", QStringLiteral("Сеть"));
  text_exact_mttf = Field(central, "text_exact_mttf", QStringLiteral("Точное среднее время"));
  text_exact_mttf_repair = Field(central, "text_exact_mttf_repair",
                                 QStringLiteral("Точное среднее время с восстановлением"));
  text_paths_mttf =
      Field(central, "text_paths_mttf", QStringLiteral("Среднее время по независимым путям"));
  text_mc_tc = Field(central, "text_mc_tc", QStringLiteral("Моделирование"));
  text_mc_seed = Field(central, "text_mc_seed", QStringLiteral("Начальное число"));
  text_mc_seed->setWordWrap(true);
  text_mc_note = Field(central, "text_mc_note", QStringLiteral("Расхождение"));
  text_mc_note->setWordWrap(true);
  figures->addRow(QStringLiteral("Сеть:"), text_summary);
  figures->addRow(QStringLiteral("Точное среднее время без отказов (без восстановления):"),
                  text_exact_mttf);
  figures->addRow(QStringLiteral("Точное среднее время без отказов с восстановлением:"),
                  text_exact_mttf_repair);
  figures->addRow(QStringLiteral("Среднее время по независимым путям (кривая графика):"),
                  text_paths_mttf);
  auto* mc_line = new QHBoxLayout;
  mc_line->addWidget(text_mc_tc, 1);
  mc_line->addWidget(text_mc_seed, 1);
  figures->addRow(QStringLiteral("Моделирование, Tc ± 95 %:"), mc_line);
  layout->addLayout(figures);
  layout->addWidget(text_mc_note);

  auto* splitter = new QSplitter(Qt::Horizontal, central);
  chart_analysis = new QCustomPlot(splitter);
  chart_analysis->setObjectName(QStringLiteral("chart_analysis"));
  chart_analysis->setAccessibleName(QStringLiteral("График вероятности безотказной работы"));
  auto* table_side = new QWidget(splitter);
  auto* table_layout = new QVBoxLayout(table_side);
  table_layout->setContentsMargins(0, 0, 0, 0);
  text_importance_time =
      Field(table_side, "text_importance_time", QStringLiteral("Момент расчёта значимости"));
  text_importance_time->setWordWrap(true);
  ImportanceTable = new QTableWidget(0, 4, table_side);
  ImportanceTable->setObjectName(QStringLiteral("ImportanceTable"));
  ImportanceTable->setAccessibleName(QStringLiteral("Значимость элементов"));
  ImportanceTable->setHorizontalHeaderLabels(
      {QStringLiteral("Элемент"), QStringLiteral("Интенсивность"), QStringLiteral("Значимость"),
       QStringLiteral("Среднее время, если элемент не отказывает")});
  ImportanceTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // One Tab in and one out; the arrows move inside.
  ImportanceTable->setTabKeyNavigation(false);
  // setSortingEnabled(true) sorts at once by the indicated column. Section -1 means no column, so
  // rows keep the order they are inserted in until the user clicks a header.
  ImportanceTable->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  ImportanceTable->setSortingEnabled(true);
  ImportanceTable->horizontalHeader()->setSortIndicatorShown(true);
  ImportanceTable->verticalHeader()->setVisible(false);
  ImportanceTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  ImportanceTable->horizontalHeader()->setStretchLastSection(false);
  ImportanceTable->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  table_layout->addWidget(text_importance_time);
  table_layout->addWidget(ImportanceTable, 1);
  splitter->addWidget(chart_analysis);
  splitter->addWidget(table_side);
  // The table as wide as its columns with their headers whole; the chart the rest.
  int table_width = 2 * ImportanceTable->frameWidth() + 24;
  for (int c = 0; c < 4; ++c)
    table_width += ImportanceTable->horizontalHeader()->sectionSizeHint(c);
  // A table 700 wide leaves 500 for the chart; one 900 wide would leave 300, so the chart is held
  // at 400. The splitter scales both to the width it really has.
  splitter->setSizes({std::max(400, 1200 - table_width), table_width});
  // When the window is resized the chart takes the change and the table keeps its width.
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 0);
  layout->addWidget(splitter, 1);

  auto* buttons = new QHBoxLayout;
  btnCopy = Button(root, "btnCopy", QStringLiteral("Копировать"));
  btnSave = Button(root, "btnSave", QStringLiteral("Сохранить…"));
  btn_close = Button(root, "btn_close", QStringLiteral("Закрыть"));
  buttons->addWidget(btnCopy);
  buttons->addWidget(btnSave);
  buttons->addStretch(1);
  buttons->addWidget(btn_close);
  root_layout->addLayout(buttons);

  Bind(btnCopy, &QPushButton::clicked, this, &Tform_analysis::btnCopyClick);
  Bind(btnSave, &QPushButton::clicked, this, &Tform_analysis::btnSaveClick);
  Bind(btn_close, &QPushButton::clicked, this, &Tform_analysis::btn_closeClick);
  btn_close->setDefault(true);
  btn_close->setFocus();
}

// Copies the analysis, run and curves, then refreshes every tab built here. The order matters: the
// note, chart and table are filled from the copies, and the terminals come last because their
// calculation can throw, by which time the other figures are in place.
void Tform_analysis::ShowAnalysis(const NetworkAnalysis& analysis, const RunFigures* run,
                                  const AnalysisCurves* curves) {
  analysis_ = analysis;
  curves_ = curves ? *curves : AnalysisCurves();
  has_run_ = run != nullptr;
  // Emptied even when there is no new run, so the chart can't keep the failure times of an earlier
  // one.
  run_times_.clear();
  if (run) {
    run_ = *run;
    // The times are copied and the copy is sorted, leaving the caller's array as it was.
    // run_.times still points into that array, so later code should read run_times_, which this
    // window owns.
    run_times_.assign(run->times, run->times + run->ntests);
    std::sort(run_times_.begin(), run_times_.end());
  }
  const NetworkAnalysis& a = analysis_;
  text_summary->setText(QStringLiteral("Узлы %1 → %2: путей %3, элементов %4 (узлов %5, связей %6)")
                            .arg(a.start)
                            .arg(a.end)
                            .arg(a.path_count)
                            .arg(a.item_count)
                            .arg(a.node_count)
                            .arg(a.link_count));
  const QString never = QStringLiteral(" (есть путь, все элементы которого не отказывают)");
  text_exact_mttf->setText(Number(a.mttf) + (std::isinf(a.mttf) ? never : QString()));
  // Infinite with a finite mean without restoration: beyond the doubles.
  const QString repair =
      std::isinf(a.mttf_repair) && std::isfinite(a.mttf)
          ? QStringLiteral("слишком велико, чтобы показать (больше %1)")
                .arg(Number(std::numeric_limits<double>::max()))
          : Number(a.mttf_repair) + (std::isinf(a.mttf_repair) ? never : QString());
  text_exact_mttf_repair->setText(
      QStringLiteral("%1 (интенсивность восстановления %2)").arg(repair, Number(a.repair_speed)));
  text_paths_mttf->setText(Number(a.paths_mttf));

  text_mc_seed->clear();
  // Tested before has_run_: a network too large for the simulation gets that explanation and not
  // the plain "no run" text.
  if (a.run_refuses) {
    text_mc_tc->setText(
        QStringLiteral("моделирование не принимает сети такого размера (не более %1 путей и %2 "
                       "элементов)")
            .arg(kMaxPaths)
            .arg(kMaxFailureItems));
  } else if (!has_run_) {
    text_mc_tc->setText(QStringLiteral("нет расчёта для этой сети, узлов и интенсивностей"));
  } else {
    text_mc_tc->setText(QStringLiteral("%1 ± %2, опытов %3")
                            .arg(Number(run_.Tc), Spread(run_.interval.half_width))
                            .arg(run_.ntests));
    text_mc_seed->setText(QStringLiteral("Начальное число: %1; выбор отказавшего элемента: %2")
                              .arg(run_.seed)
                              .arg(ElementChoiceText(run_.element_choice)));
  }
  // Depends on has_run_, run_, analysis_ and curves_, all set above.
  FillNote();
  text_mc_seed->setVisible(has_run_);
  FillChart();
  FillTable();
  // The stored network may name another start and end, so the pair of this analysis is put into
  // the copy.
  AnalysisInput pairs_input = input_;
  pairs_input.start = a.start;
  pairs_input.end = a.end;
  pairs_tab->SetNetwork(pairs_input, a.mttf);
  // The exact mean is the suggested t*. If it is zero or infinite, the time already in the field
  // stays. setText doesn't emit editingFinished, so this alone starts no calculation; SetTerminals
  // below does it once.
  if (std::isfinite(a.mttf) && a.mttf > 0) edit_terminal_time->setText(FloatToStr(a.mttf));
  // An element the pair does not use may still refuse the terminals' figures: the
  // tab says so, the pair's figures stand.
  try {
    // A new analysis brings the ticks back to its two ends, dropping any terminals chosen before.
    SetTerminals(static_cast<NodeSet>((1u << a.start) | (1u << a.end)));
  } catch (const ECalculationCancelled&) {
    // A cancelled calculation is passed on to the caller, while the handler below turns other
    // errors into text on the tab. This handler must stay first, or the general one could take the
    // cancellation as well.
    throw;
  } catch (const Exception& error) {
    text_terminal_r->setText(error.Message());
  }
}

// How far the run's Tc is from the exact mean of its own model, which figure is the
// network's mean, and why they differ when the exact mean lies outside the interval.
void Tform_analysis::FillNote() {
  const NetworkAnalysis& a = analysis_;
  QStringList note;
  if (has_run_ && !a.run_refuses) {
    // The run is compared with the exact mean of the model it simulated. Setting a run with
    // restoration against the mean without it would show a difference that has nothing to do with
    // the estimate.
    const double exact = run_.exp_repair ? a.mttf_repair : a.mttf;
    const double hw = run_.interval.half_width;
    const QString which = run_.exp_repair ? QStringLiteral("с восстановлением")
                                          : QStringLiteral("без восстановления");
    // Skipped when the percentage would be meaningless: an infinite mean or a zero divisor.
    if (std::isfinite(exact) && exact > 0 && std::isfinite(run_.Tc)) {
      // For an exact mean of 1000 and Tc of 950 this is -5: the sign picks "меньше" and the text
      // shows 5 %.
      const double percent = 100 * (run_.Tc - exact) / exact;
      note << QStringLiteral(
                  "Tc моделирования %1 точного среднего времени %2 на %3 %. Среднее "
                  "время сети — точное значение %4; Tc — его оценка по %5 опытам.")
                  .arg(percent < 0 ? QStringLiteral("меньше") : QStringLiteral("больше"), which,
                       Number(std::fabs(percent)), Number(exact))
                  .arg(run_.ntests);
    }
    const double off = std::fabs(exact - run_.Tc);
    // Written as a negated <= so that a NaN distance, as between two infinite means, also counts
    // as outside. A NaN half-width means there is no interval to compare with.
    if (!std::isnan(hw) && !(off <= hw)) {
      note << QStringLiteral("Точное значение лежит вне интервала моделирования.");
      if (run_.element_choice == ElementChoice::kList)
        note << QStringLiteral(
            "Моделирование выбирает отказавший элемент, обходя список элементов с его начала, "
            "поэтому первым элементам списка достаётся больше их доли интенсивности отказов, "
            "и оценка Tc сходится не к точному значению.");
      // Within one and a half half-widths chance alone is likely enough.
      if (off <= 1.5 * hw)
        note << QStringLiteral(
            "Такое отклонение может быть и случайным: примерно один расчёт из двадцати выходит "
            "за 95 % интервал.");
    }
    if (curves_.restored_too_large)
      note << QStringLiteral(
                  "Точная кривая с восстановлением не построена: у сети больше %1 наборов "
                  "отказавших элементов, при которых она работает.")
                  .arg(RestorationCurve::kMaxSets);
  }
  // Replaces whatever was gathered above: with no path at all, remarks about the estimate have no
  // meaning.
  if (a.item_count == 0)
    note =
        QStringList{QStringLiteral("Между узлами нет ни одного пути: сеть не работает с "
                                   "самого начала, вероятность 0 и среднее время 0.")};
  text_mc_note->setText(note.join(QLatin1Char(' ')));
  text_mc_note->setVisible(!note.isEmpty());
}

void Tform_analysis::FillChart() {
  // Empty curves mean the caller passed none, and the analysis's own are drawn. run_times_ is
  // empty when there is no run.
  if (curves_.t.empty())
    FillAnalysisChart(*chart_analysis, analysis_, run_times_);
  else
    FillAnalysisChart(*chart_analysis, curves_, run_times_);
}

// Refills all rows from analysis_.items. Importance is taken at the exact mean without
// restoration, so the line above the table says so, or says why it is missing when that mean is
// zero or infinite.
void Tform_analysis::FillTable() {
  const double at = analysis_.mttf;
  text_importance_time->setText(
      std::isfinite(at) && at > 0
          ? QStringLiteral("Значимость — при t = %1 (точное среднее время без восстановления)")
                .arg(Number(at))
          : QStringLiteral("Значимость не рассчитана: точное среднее время не конечно"));
  // With sorting on, setting a cell in the sorted column can move its row at once, and the
  // remaining cells would land in another element's row.
  ImportanceTable->setSortingEnabled(false);  // rows in the analysis's order while filling
  ImportanceTable->setRowCount(static_cast<int>(analysis_.items.size()));
  int row = 0;
  for (const ItemFigures& f : analysis_.items) {
    // The leading zero only fills the name's place, so that index c is also the table column.
    const double values[] = {0, f.item.rate, f.importance, f.perfect_mttf};
    ImportanceTable->setItem(row, 0, new QTableWidgetItem(ItemName(f.item)));
    for (int c = 1; c < 4; ++c) {
      auto* cell = new NumberCell(Number(values[c]), values[c]);
      cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      ImportanceTable->setItem(row, c, cell);
    }
    ++row;
  }
  // Drops a sort the user chose for the previous figures; otherwise turning sorting on would
  // reorder the new rows by it.
  ImportanceTable->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  ImportanceTable->setSortingEnabled(true);
}

// Borrows the note field, so the reason stays until the next ShowAnalysis rewrites it through
// FillNote.
void Tform_analysis::ShowNotUpdated(const QString& why) {
  text_mc_note->setText(
      QStringLiteral("Анализ не обновлён после изменения сети или расчёта: %1").arg(why));
  text_mc_note->setVisible(true);
}

// Esc closes the window as a dialog's Esc does, wherever the focus is in it.
void Tform_analysis::keyPressEvent(QKeyEvent* event) {
  // Only a plain Esc closes; Esc with Shift, Ctrl or another modifier goes on to the base class.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    Close();
    return;
  }
  TForm::keyPressEvent(event);
}

void Tform_analysis::btn_closeClick(TObject*) {
  Close();
}
