/*
 * Ranks the links that could be added to the network, pairs of such links, and improvements to
 * single elements, in three tables. A calculation reads the stored tables, measures links, then
 * pairs from those links, then elements, and keeps the results in members. Fill ranks these kept
 * results for the measure now chosen, so another measure needs no new calculation. Table rows
 * carry indexes into the result vectors, which is how a selected row leads back to its candidate.
 * Applying a candidate changes the stored tables and calculates anew; copying and saving print the
 * kept results.
 */
#include "ui/advisor_tab.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>
#include <cmath>

#include "model/network_tables.h"
#include "model/repair_intensities.h"
#include "platform/convert.h"
#include "platform/error_focus.h"
#include "platform/events.h"
#include "platform/file_dialog.h"
#include "ui/analysis_progress.h"
#include "ui/analysis_window.h"
#include "ui/network_store.h"

namespace {

// One entry per measure, in the order of AdvisorMeasure.
const char* const kMeasureNames[kAdvisorMeasures] = {
    "Среднее время без отказов (точно, без восстановления)",
    "Вероятность связи в момент t*",
    "Коэффициент готовности (с восстановлением)",
};

// The enum value is the array index, so a measure must lie in 0 to kAdvisorMeasures - 1, and a new
// one needs its name at the matching place in kMeasureNames.
QString MeasureName(AdvisorMeasure measure) {
  return QString::fromUtf8(kMeasureNames[static_cast<int>(measure)]);
}

// Text for the screen: not-a-number becomes a dash, and an infinity keeps its sign. Full is the
// counterpart for exported figures.
QString Shown(double value) {
  if (std::isnan(value)) return QStringLiteral("—");
  if (std::isinf(value)) return value > 0 ? QStringLiteral("∞") : QStringLiteral("−∞");
  return FloatToStr(value);
}

// Text for the exported report. Not-a-number gives an empty field; 17 significant digits are asked
// for because that many tell any two doubles apart.
QString Full(double value) {
  if (std::isnan(value)) return QString();
  if (std::isinf(value)) return value > 0 ? QStringLiteral("∞") : QStringLiteral("−∞");
  return FloatToStrF(value, TFloatFormat::ffGeneral, 17, 0);
}

// The b end comes first: a = 2 and b = 5 give "5–2".
QString LinkName(const CandidateLink& link) {
  return QStringLiteral("%1–%2").arg(link.b).arg(link.a);
}

class EFileWrite : public Exception {
 public:
  explicit EFileWrite(const QString& path)
      : Exception(QStringLiteral("Не удалось записать файл «%1»").arg(path)) {}
};

// Thrown while btnAdviseClick checks the time field, before anything is measured, so the results
// on show stay as they were.
class ETimeRange : public Exception {
 public:
  ETimeRange() : Exception(QStringLiteral("Момент t* должен быть неотрицательным числом")) {}
};

// Makes an empty read-only table with one column per heading. Rows are selected whole and one at a
// time, so the selected items share one row and Selected may read whichever comes first.
QTableWidget* Table(QWidget* parent, const char* name, const QString& accessible,
                    const QStringList& header) {
  auto* table = new QTableWidget(0, static_cast<int>(header.size()), parent);
  table->setObjectName(QString::fromLatin1(name));
  table->setAccessibleName(accessible);
  table->setHorizontalHeaderLabels(header);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->verticalHeader()->setVisible(false);
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table->horizontalHeader()->setStretchLastSection(true);
  return table;
}

// The accessible name is the caption without the mnemonic mark and the ellipsis: "Сохранить…"
// becomes "Сохранить". remove() edits in place, hence the copies of text.
TButton* Button(QWidget* parent, const char* name, const QString& text) {
  auto* button = new TButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAccessibleName(QString(text).remove(QLatin1Char('&')).remove(QStringLiteral("…")));
  return button;
}

// Stores data in every cell, not just the first, so Selected finds it whichever item it gets. The
// row must exist already, so setRowCount comes before; the table then owns the items.
void SetRow(QTableWidget* table, int row, int data, const QStringList& cells) {
  for (int c = 0; c < cells.size(); ++c) {
    auto* item = new QTableWidgetItem(cells[c]);
    item->setData(Qt::UserRole, data);
    if (c > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    table->setItem(row, c, item);
  }
}

// A missing item gives an empty string, so the list has one entry per column and Report can index
// it by column.
QStringList Texts(const QTableWidget* table, int row) {
  QStringList cells;
  for (int c = 0; c < table->columnCount(); ++c)
    cells << (table->item(row, c) ? table->item(row, c)->text() : QString());
  return cells;
}

// Reads the headings from the table itself, so the report gets the derivative heading as Fill set
// it for the measure.
QStringList Header(const QTableWidget* table) {
  QStringList cells;
  for (int c = 0; c < table->columnCount(); ++c) cells << table->horizontalHeaderItem(c)->text();
  return cells;
}

// Returns the number SetRow stored, an index into the result vector behind the table, and not the
// row: if the best link is candidate 7, selecting row 0 gives 7. Without a selection it returns
// -1.
int Selected(const QTableWidget* table) {
  const QList<QTableWidgetItem*> items = table->selectedItems();
  return items.isEmpty() ? -1 : items[0]->data(Qt::UserRole).toInt();
}

}  // namespace

TAdvisorTab::TAdvisorTab(QWidget* parent, int start, int end, double t_star)
    : QWidget(parent), start_(start), end_(end) {
  setObjectName(QStringLiteral("advisor_tab"));
  setAccessibleName(QStringLiteral("Улучшение сети"));
  auto* layout = new QVBoxLayout(this);

  auto* choices = new QHBoxLayout;
  combo_advisor_target = new QComboBox(this);
  combo_advisor_target->setObjectName(QStringLiteral("combo_advisor_target"));
  combo_advisor_target->setAccessibleName(QStringLiteral("Для чего"));
  combo_advisor_target->addItem(QStringLiteral("Узлы %1 → %2").arg(start).arg(end));
  combo_advisor_measure = new QComboBox(this);
  combo_advisor_measure->setObjectName(QStringLiteral("combo_advisor_measure"));
  combo_advisor_measure->setAccessibleName(QStringLiteral("Показатель"));
  // The measure's number goes in as item data, which is where Measure reads it back.
  for (int m = 0; m < kAdvisorMeasures; ++m)
    combo_advisor_measure->addItem(MeasureName(static_cast<AdvisorMeasure>(m)), m);
  edit_advisor_time = new TEdit(FloatToStr(t_star), this);
  edit_advisor_time->setObjectName(QStringLiteral("edit_advisor_time"));
  edit_advisor_time->setAccessibleName(QStringLiteral("Момент t*"));
  btnAdvise = Button(this, "btnAdvise", QStringLiteral("Рассчитать"));
  choices->addWidget(new QLabel(QStringLiteral("Для:"), this));
  choices->addWidget(combo_advisor_target);
  choices->addWidget(new QLabel(QStringLiteral("Показатель:"), this));
  choices->addWidget(combo_advisor_measure, 1);
  choices->addWidget(new QLabel(QStringLiteral("t* ="), this));
  choices->addWidget(edit_advisor_time);
  choices->addWidget(btnAdvise);
  layout->addLayout(choices);

  text_advisor_note = new TStaticText(this);
  text_advisor_note->setObjectName(QStringLiteral("text_advisor_note"));
  text_advisor_note->setAccessibleName(QStringLiteral("Пояснение"));
  text_advisor_note->setWordWrap(true);
  text_advisor_note->setText(QStringLiteral("Нажмите «Рассчитать»."));
  layout->addWidget(text_advisor_note);

  const QStringList gain{QStringLiteral("Прирост"), QStringLiteral("Прирост, %")};
  advisor_links =
      Table(this, "advisor_links", QStringLiteral("Добавляемые связи"),
            QStringList{QStringLiteral("Связь"), QStringLiteral("Показатель со связью")} + gain);
  advisor_link_pairs =
      Table(this, "advisor_link_pairs", QStringLiteral("Пары добавляемых связей"),
            QStringList{QStringLiteral("Связи"), QStringLiteral("Показатель с двумя связями")} +
                gain + QStringList{QStringLiteral("Примечание")});
  advisor_elements =
      Table(this, "advisor_elements", QStringLiteral("Улучшение элементов"),
            {QStringLiteral("Элемент"), QStringLiteral("Интенсивность"),
             QStringLiteral("При половинной интенсивности"), QStringLiteral("Прирост"),
             QStringLiteral("Без отказов"), QStringLiteral("Производная по интенсивности")});
  auto* top = new QSplitter(Qt::Horizontal, this);
  // The tables are created as children of the tab; adding one to box_layout moves it under box, so
  // heading and table form a single pane of the splitter.
  auto section = [&](QWidget* holder, const QString& title, QTableWidget* table) {
    auto* box = new QWidget(holder);
    auto* box_layout = new QVBoxLayout(box);
    box_layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(title, box);
    label->setBuddy(table);
    box_layout->addWidget(label);
    box_layout->addWidget(table, 1);
    return box;
  };
  auto* tables = new QSplitter(Qt::Vertical, this);
  top->addWidget(section(top, QStringLiteral("Одна новая связь:"), advisor_links));
  top->addWidget(section(top, QStringLiteral("Две новые связи (лучшие 20):"), advisor_link_pairs));
  tables->addWidget(top);
  tables->addWidget(section(tables, QStringLiteral("Элементы:"), advisor_elements));
  layout->addWidget(tables, 1);

  auto* buttons = new QHBoxLayout;
  btnApplyAdvice = Button(this, "btnApplyAdvice", QStringLiteral("Применить"));
  btnApplyAdvice->setToolTip(QStringLiteral("Добавить выбранную связь в таблицы"));
  btnAdviceCopy = Button(this, "btnAdviceCopy", QStringLiteral("Копировать"));
  btnAdviceSave = Button(this, "btnAdviceSave", QStringLiteral("Сохранить…"));
  buttons->addWidget(btnApplyAdvice);
  buttons->addStretch(1);
  buttons->addWidget(btnAdviceCopy);
  buttons->addWidget(btnAdviceSave);
  layout->addLayout(buttons);

  Bind(btnAdvise, &QPushButton::clicked, this, &TAdvisorTab::btnAdviseClick);
  Bind(btnApplyAdvice, &QPushButton::clicked, this, &TAdvisorTab::btnApplyAdviceClick);
  Bind(btnAdviceCopy, &QPushButton::clicked, this, &TAdvisorTab::btnAdviceCopyClick);
  Bind(btnAdviceSave, &QPushButton::clicked, this, &TAdvisorTab::btnAdviceSaveClick);
  // The kept results are indexed by measure, so a new choice only ranks and shows them again.
  // Before the first calculation there is nothing to rank.
  connect(combo_advisor_measure, &QComboBox::currentIndexChanged, this, [this] {
    if (measured_) Fill();
  });
  // One chosen candidate: a link or a pair.
  connect(advisor_links, &QTableWidget::itemSelectionChanged, this, [this] {
    // Only a non-empty selection clears the other table. Clearing fires the other table's handler,
    // which then sees its own selection empty and leaves this one alone; without the test, picking
    // a link while a pair is selected would end with neither selected.
    if (!advisor_links->selectedItems().isEmpty()) advisor_link_pairs->clearSelection();
    UpdateApply();
  });
  connect(advisor_link_pairs, &QTableWidget::itemSelectionChanged, this, [this] {
    if (!advisor_link_pairs->selectedItems().isEmpty()) advisor_links->clearSelection();
    UpdateApply();
  });
  // Fill enables copying and saving once there are results; applying also waits for a selected
  // row.
  UpdateApply();
  btnAdviceCopy->setEnabled(false);
  btnAdviceSave->setEnabled(false);
}

// Call it at most once, as btnAdviseClick knows this target by its index 1. The function is called
// anew at each calculation for that target, so what it captures must live as long as the tab can
// calculate.
void TAdvisorTab::OfferTerminals(const QString& name, std::function<NodeSet()> terminals) {
  terminals_ = std::move(terminals);
  combo_advisor_target->addItem(name);
}

AdvisorMeasure TAdvisorTab::Measure() const {
  return static_cast<AdvisorMeasure>(combo_advisor_measure->currentData().toInt());
}

// Measures into locals and moves them into the members only when all three steps have finished. An
// exception on the way, from the time field or the measuring, therefore leaves the previous
// results and tables in place.
void TAdvisorTab::btnAdviseClick(TObject*) {
  AdvisorInput input;
  {
    // The scope ends before the calculation, so the time field is tied only to errors in reading
    // and checking it.
    FocusOnError focus;
    focus.Set(edit_advisor_time);
    input.t_star = StrToFloat(edit_advisor_time->Text());
    // Written as a negated >= so that not-a-number, for which every comparison is false, is
    // refused too. Zero is accepted.
    if (!(input.t_star >= 0) || std::isinf(input.t_star)) throw ETimeRange();
  }
  input.matrix = connectivity;
  for (int n = 0; n < kNodeCount; ++n) input.rates[n] = node_rates[n];
  input.link_rate = link_rate;
  input.start = start_;
  input.end = end_;
  input.repair = repair_intensities;
  // Index 1 exists only once OfferTerminals has set terminals_, so the call has a target. For
  // index 0 input.terminals keeps its initial value.
  if (combo_advisor_target->currentIndex() == 1) input.terminals = terminals_();

  AdvisorLinks links;
  std::vector<CandidatePair> pairs;
  AdvisorElements elements;
  {
    // Links come first because the pairs are measured from them. The block ends the progress
    // object before the tables are filled.
    AnalysisProgress progress(window());
    links = MeasureLinks(input, progress.keep_going());
    pairs = MeasureLinkPairs(input, links, progress.keep_going());
    elements = MeasureElements(input, progress.keep_going());
  }
  input_ = input;
  links_ = std::move(links);
  pairs_ = std::move(pairs);
  elements_ = std::move(elements);
  measured_ = true;
  Fill();
}

// Needs the results of a finished calculation. Table rows are written in ranking order, so row r
// matches rows[r] of the ranking; Report relies on this, and sorting a table by itself would break
// it.
void TAdvisorTab::Fill() {
  const AdvisorMeasure measure = Measure();
  const int m = static_cast<int>(measure);
  link_ranking_ = RankLinks(links_, measure);
  pair_ranking_ = RankLinkPairs(links_, pairs_, measure);
  element_ranking_ = RankElements(elements_, measure);

  QStringList notes;
  notes << QStringLiteral("Сейчас: %1.").arg(Shown(links_.today[m]));
  // The complete network is tested first, so with no link left to add the note never speaks of
  // links that come first.
  if (links_.candidates.empty())
    notes << QStringLiteral("Сеть уже полная: все пары узлов связаны, добавить связь некуда.");
  else if (links_.today[m] == 0)
    notes << QStringLiteral("Узлы не связаны: первыми идут связи, которые их связывают.");
  if (link_ranking_.by_next || element_ranking_.by_next)
    notes << QStringLiteral(
                 "Показатель бесконечен (есть путь из элементов с интенсивностью 0): равные "
                 "значения упорядочены по показателю «%1».")
                 .arg(MeasureName(NextMeasure(measure)));
  text_advisor_note->setText(notes.join(QLatin1Char(' ')));

  // clearContents also drops the selection, whose stored index belonged to the old rows.
  advisor_links->clearContents();
  advisor_links->setRowCount(static_cast<int>(link_ranking_.rows.size()));
  for (int r = 0; r < advisor_links->rowCount(); ++r) {
    const Ranked& row = link_ranking_.rows[r];
    SetRow(advisor_links, r, row.index,
           {LinkName(links_.candidates[row.index]), Shown(row.value), Shown(row.gain),
            Shown(row.percent)});
  }
  advisor_link_pairs->clearContents();
  advisor_link_pairs->setRowCount(static_cast<int>(pair_ranking_.rows.size()));
  for (int r = 0; r < advisor_link_pairs->rowCount(); ++r) {
    const Ranked& row = pair_ranking_.rows[r];
    // A pair holds two positions in links_.candidates, not the links themselves, so pairs_ is only
    // meaningful beside the links_ it was measured from.
    const CandidatePair& p = pairs_[row.index];
    SetRow(advisor_link_pairs, r, row.index,
           {LinkName(links_.candidates[p.first]) + QStringLiteral(", ") +
                LinkName(links_.candidates[p.second]),
            Shown(row.value), Shown(row.gain), Shown(row.percent),
            row.together ? QStringLiteral("вместе дают больше, чем сумма двух приростов")
                         : QString()});
  }
  // The heading tells how the slope was obtained: exact for kConnectedAt, a difference for the
  // other measures. The step is shown in percent, so a kDerivativeStep of 0.01 would read ±1 %.
  advisor_elements->horizontalHeaderItem(5)->setText(
      measure != AdvisorMeasure::kConnectedAt
          ? QStringLiteral("Производная по интенсивности (разность, шаг ±%1 %)")
                .arg(FloatToStr(100 * kDerivativeStep))
          : QStringLiteral("Производная по интенсивности (точно)"));
  advisor_elements->clearContents();
  advisor_elements->setRowCount(static_cast<int>(element_ranking_.rows.size()));
  for (int r = 0; r < advisor_elements->rowCount(); ++r) {
    const Ranked& row = element_ranking_.rows[r];
    const ElementChange& e = elements_.elements[row.index];
    SetRow(advisor_elements, r, row.index,
           {ElementName(e.element), Shown(e.element.rate), Shown(row.value), Shown(row.gain),
            Shown(e.perfect[m]), Shown(e.slope[m])});
  }
  btnAdviceCopy->setEnabled(true);
  btnAdviceSave->setEnabled(true);
  // The selection is gone after the refill, so the Apply button has to be set again.
  UpdateApply();
}

void TAdvisorTab::UpdateApply() {
  btnApplyAdvice->setEnabled(measured_ &&
                             (Selected(advisor_links) >= 0 || Selected(advisor_link_pairs) >= 0));
}

// Takes the candidate from the last calculation but adds it to the tables as they stand now, so
// edits made in between are kept. It then calculates again, since the ranking on show describes
// the network before the change.
void TAdvisorTab::btnApplyAdviceClick(TObject*) {
  const int link = Selected(advisor_links);
  const int pair = Selected(advisor_link_pairs);
  if (link < 0 && pair < 0) return;
  NetworkTables after = CurrentNetworkTables();
  QStringList names;
  // A link is entered in both directions to keep the matrix symmetric. If it has been added
  // meanwhile, writing 1 again changes nothing.
  auto add = [&](const CandidateLink& c) {
    after.connectivity[c.a][c.b] = 1;
    after.connectivity[c.b][c.a] = 1;
    names << LinkName(c);
  };
  if (link >= 0) {
    add(links_.candidates[link]);
  } else {
    add(links_.candidates[pairs_[pair].first]);
    add(links_.candidates[pairs_[pair].second]);
  }
  // Both links of a pair go into one store call. The text names what was added, such as "связь
  // 5–2" or "связи 5–2, 7–1".
  StoreNetworkTables(after,
                     (names.size() == 1 ? QStringLiteral("связь %1") : QStringLiteral("связи %1"))
                         .arg(names.join(QStringLiteral(", "))));
  // Sent before the new calculation, because the tables are already stored even if that
  // calculation then throws, for instance on a time that does not convert.
  emit applied();
  btnAdviseClick(btnApplyAdvice);
}

// Prints the kept results, with t* from input_ rather than from the field, which may have been
// edited since. Figures go through Full instead of being read from the rounded or dashed cells.
QString TAdvisorTab::Report(QChar separator) const {
  const int m = static_cast<int>(Measure());
  QString text;
  auto line = [&](const QStringList& fields) {
    text += fields.join(separator) + QLatin1Char('\n');
  };
  line({QStringLiteral("Для"), combo_advisor_target->currentText()});
  line({QStringLiteral("Показатель"), combo_advisor_measure->currentText()});
  line({QStringLiteral("Момент t*"), Full(input_.t_star)});
  line({QStringLiteral("Сейчас"), Full(links_.today[m])});
  line({QStringLiteral("Пояснение"), text_advisor_note->text()});
  text += QLatin1Char('\n');
  line(Header(advisor_links));
  for (const Ranked& row : link_ranking_.rows)
    line({LinkName(links_.candidates[row.index]), Full(row.value), Full(row.gain),
          Full(row.percent)});
  text += QLatin1Char('\n');
  line(Header(advisor_link_pairs));
  // Goes by row because the link names and the remark are taken from the cells, while the figures
  // come from the same place in the ranking.
  for (int r = 0; r < advisor_link_pairs->rowCount(); ++r) {
    const Ranked& row = pair_ranking_.rows[r];
    QStringList cells = Texts(advisor_link_pairs, r);
    line({cells[0], Full(row.value), Full(row.gain), Full(row.percent), cells[4]});
  }
  text += QLatin1Char('\n');
  line(Header(advisor_elements));
  for (const Ranked& row : element_ranking_.rows) {
    const ElementChange& e = elements_.elements[row.index];
    line({ElementName(e.element), Full(e.element.rate), Full(row.value), Full(row.gain),
          Full(e.perfect[m]), Full(e.slope[m])});
  }
  return text;
}

void TAdvisorTab::btnAdviceCopyClick(TObject*) {
  QApplication::clipboard()->setText(Report(QLatin1Char('\t')));
}

void TAdvisorTab::btnAdviceSaveClick(TObject*) {
  const QString path = AskFileToSave(this, QStringLiteral("Сохранить улучшение сети"),
                                     QStringLiteral("Таблицы CSV (*.csv)"));
  // An empty path ends the command with neither a file nor an error.
  if (path.isEmpty()) return;
  QFile file(path);
  bool written = false;
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    const QByteArray bytes = Report(QLatin1Char(';')).toUtf8();
    // write() may take fewer bytes or return -1, and buffered data can still fail on its way out,
    // so both the count and the flush must succeed. A failed open leaves written false and ends in
    // the same exception.
    written = file.write(bytes) == bytes.size() && file.flush();
  }
  if (!written) throw EFileWrite(path);
}

// The function given to the tab reads the check boxes at each calculation, so later ticks count.
// The start's bit is set whatever its box says: start 2 with nodes 4 and 5 ticked gives 4 + 16 +
// 32 = 52.
TAdvisorTab* AddAdvisorTab(Tform_analysis* window, int start, int end, double t_star) {
  auto* tab = new TAdvisorTab(window->analysis_tabs, start, end, t_star);
  tab->OfferTerminals(QStringLiteral("Терминалы вкладки «Терминалы»"), [window, start] {
    NodeSet terminals = NodeSet(1u << start);
    for (int n = 0; n < kNodeCount; ++n)
      if (window->terminal[n]->isChecked()) terminals |= NodeSet(1u << n);
    return terminals;
  });
  window->analysis_tabs->addTab(tab, QStringLiteral("Улучшение сети"));
  return tab;
}
