#include "ui/analysis_window.h"

#include <qcustomplot.h>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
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

QString Number(double value) {
  if (std::isnan(value)) return QStringLiteral("—");
  if (std::isinf(value)) return kInfinity;
  return FloatToStr(value);
}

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
  button->setAccessibleName(QString(text).remove(QLatin1Char('&')).remove(QStringLiteral("…")));
  return button;
}

}  // namespace

QString ItemName(const FailureItem& item) {
  return ElementName(item);
}

Tform_analysis::Tform_analysis(QWidget* owner) : TForm(owner) {
  setObjectName(QStringLiteral("form_analysis"));
  setWindowFlags(Qt::Dialog);
  setWindowTitle(QStringLiteral("Точный расчёт надёжности"));
  SetPosition(TPosition::poDesktopCenter);
  resize(1000, 700);

  auto* root = new QWidget(this);
  setCentralWidget(root);
  auto* root_layout = new QVBoxLayout(root);
  analysis_tabs = new QTabWidget(root);
  analysis_tabs->setObjectName(QStringLiteral("analysis_tabs"));
  analysis_tabs->setAccessibleName(QStringLiteral("Разделы анализа"));
  root_layout->addWidget(analysis_tabs, 1);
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
  ImportanceTable = new QTableWidget(0, 4, splitter);
  ImportanceTable->setObjectName(QStringLiteral("ImportanceTable"));
  ImportanceTable->setAccessibleName(QStringLiteral("Значимость элементов"));
  ImportanceTable->setHorizontalHeaderLabels(
      {QStringLiteral("Элемент"), QStringLiteral("Интенсивность"), QStringLiteral("Значимость"),
       QStringLiteral("Среднее время без отказов элемента")});
  ImportanceTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ImportanceTable->verticalHeader()->setVisible(false);
  ImportanceTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  ImportanceTable->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
  ImportanceTable->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  splitter->addWidget(chart_analysis);
  splitter->addWidget(ImportanceTable);
  splitter->setSizes({430, 570});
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

void Tform_analysis::ShowAnalysis(const NetworkAnalysis& analysis, const RunFigures* run) {
  analysis_ = analysis;
  has_run_ = run != nullptr;
  run_times_.clear();
  if (run) {
    run_ = *run;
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
                .arg(FloatToStr(std::numeric_limits<double>::max()))
          : Number(a.mttf_repair) + (std::isinf(a.mttf_repair) ? never : QString());
  text_exact_mttf_repair->setText(QStringLiteral("%1 (интенсивность восстановления %2)")
                                      .arg(repair, FloatToStr(a.repair_speed)));
  text_paths_mttf->setText(Number(a.paths_mttf));

  text_mc_note->clear();
  text_mc_seed->clear();
  if (a.run_refuses) {
    text_mc_tc->setText(
        QStringLiteral("моделирование не принимает сети такого размера (не более %1 путей и %2 "
                       "элементов)")
            .arg(kMaxPaths)
            .arg(kMaxFailureItems));
  } else if (!has_run_) {
    text_mc_tc->setText(QStringLiteral("нет расчёта для этой сети, узлов и интенсивностей"));
  } else {
    const double hw = run_.interval.half_width;
    text_mc_tc->setText(QStringLiteral("%1 ± %2, опытов %3")
                            .arg(FloatToStr(run_.Tc),
                                 std::isnan(hw) ? QStringLiteral("—")
                                                : FloatToStrF(hw, TFloatFormat::ffFixed, 15, 2))
                            .arg(run_.ntests));
    text_mc_seed->setText(QStringLiteral("Начальное число: %1; выбор отказавшего элемента: %2")
                              .arg(run_.seed)
                              .arg(ElementChoiceText(run_.element_choice)));
    const double exact = run_.exp_repair ? a.mttf_repair : a.mttf;
    if (run_.element_choice == ElementChoice::kList && !std::isnan(hw) &&
        !(std::fabs(exact - run_.Tc) <= hw))
      text_mc_note->setText(
          QStringLiteral("Точное значение лежит вне интервала моделирования. Моделирование "
                         "выбирает отказавший элемент, обходя список элементов с его начала, "
                         "поэтому первым элементам списка достаётся больше их доли "
                         "интенсивности отказов, и оценка Tc сходится не к точному значению. "
                         "(Кроме того, примерно один расчёт из двадцати выходит за 95 % "
                         "интервал случайно.)"));
  }
  if (a.item_count == 0)
    text_mc_note->setText(
        QStringLiteral("Между узлами нет ни одного пути: сеть не работает с "
                       "самого начала, вероятность 0 и среднее время 0."));
  text_mc_note->setVisible(!text_mc_note->text().isEmpty());
  text_mc_seed->setVisible(has_run_);
  FillChart();
  FillTable();
  AnalysisInput pairs_input = input_;
  pairs_input.start = a.start;
  pairs_input.end = a.end;
  pairs_tab->SetNetwork(pairs_input, a.mttf);
  if (std::isfinite(a.mttf) && a.mttf > 0) edit_terminal_time->setText(FloatToStr(a.mttf));
  // An element the pair does not use may still refuse the terminals' figures: the
  // tab says so, the pair's figures stand.
  try {
    SetTerminals(static_cast<NodeSet>((1u << a.start) | (1u << a.end)));
  } catch (const ECalculationCancelled&) {
    throw;
  } catch (const Exception& error) {
    text_terminal_r->setText(error.Message());
  }
}

void Tform_analysis::FillChart() {
  FillAnalysisChart(*chart_analysis, analysis_, run_times_);
}

void Tform_analysis::FillTable() {
  ImportanceTable->setRowCount(static_cast<int>(analysis_.items.size()));
  int row = 0;
  for (const ItemFigures& f : analysis_.items) {
    const QString cells[] = {ItemName(f.item), Number(f.item.rate), Number(f.importance),
                             Number(f.perfect_mttf)};
    for (int c = 0; c < 4; ++c) {
      auto* cell = new QTableWidgetItem(cells[c]);
      if (c > 0) cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      ImportanceTable->setItem(row, c, cell);
    }
    ++row;
  }
}

// Esc closes the window as a dialog's Esc does, wherever the focus is in it.
void Tform_analysis::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    Close();
    return;
  }
  TForm::keyPressEvent(event);
}

void Tform_analysis::btn_closeClick(TObject*) {
  Close();
}
