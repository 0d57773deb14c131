// The analysis window's "Терминалы" tab: the probability that the start reaches every
// chosen terminal at t*, the mean time until the first is cut off, and the curve.
#include <qcustomplot.h>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

#include "platform/convert.h"
#include "platform/events.h"
#include "ui/analysis_chart.h"
#include "ui/analysis_progress.h"
#include "ui/analysis_window.h"

namespace {

// An infinite mean is spelled out with its reason, because FillTerminals has one field for it and
// no separate note.
QString Figure(double value) {
  if (std::isinf(value))
    return QStringLiteral("∞ (есть путь ко всем терминалам, элементы которого не отказывают)");
  return FloatToStr(value);
}

}  // namespace

// Builds the page and returns it for the constructor to add as a tab. It needs analysis_tabs to
// exist already, as that is the page's parent, and it calculates nothing: the figures stay blank
// until SetTerminals runs.
QWidget* Tform_analysis::TerminalsPage() {
  auto* page = new QWidget(analysis_tabs);
  auto* layout = new QVBoxLayout(page);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("Терминалы:"), page));
  for (int n = 0; n < kNodeCount; ++n) {
    terminal[n] = new QCheckBox(QString::number(n), page);
    terminal[n]->setObjectName(QStringLiteral("terminal_%1").arg(n));
    terminal[n]->setAccessibleName(QStringLiteral("Терминал %1").arg(n));
    row->addWidget(terminal[n]);
    Bind(terminal[n], &QCheckBox::toggled, this, &Tform_analysis::TerminalsChange);
  }
  row->addStretch(1);
  btn_terminals_all = new TButton(QStringLiteral("Все узлы"), page);
  btn_terminals_all->setObjectName(QStringLiteral("btn_terminals_all"));
  btn_terminals_all->setAccessibleName(QStringLiteral("Все узлы"));
  btn_terminals_ends = new TButton(QStringLiteral("Только начало и конец"), page);
  btn_terminals_ends->setObjectName(QStringLiteral("btn_terminals_ends"));
  btn_terminals_ends->setAccessibleName(QStringLiteral("Только начало и конец"));
  row->addWidget(btn_terminals_all);
  row->addWidget(btn_terminals_ends);
  layout->addLayout(row);
  Bind(btn_terminals_all, &QPushButton::clicked, this, &Tform_analysis::btn_terminals_allClick);
  Bind(btn_terminals_ends, &QPushButton::clicked, this, &Tform_analysis::btn_terminals_endsClick);

  auto* figures = new QFormLayout;
  edit_terminal_time = new QLineEdit(QStringLiteral("1000"), page);
  edit_terminal_time->setObjectName(QStringLiteral("edit_terminal_time"));
  edit_terminal_time->setAccessibleName(QStringLiteral("Время t*"));
  Bind(edit_terminal_time, &QLineEdit::editingFinished, this, &Tform_analysis::TerminalsChange);
  text_terminal_r = new TStaticText(page);
  text_terminal_r->setObjectName(QStringLiteral("text_terminal_r"));
  text_terminal_r->setAccessibleName(QStringLiteral("Вероятность связи со всеми терминалами"));
  text_terminal_r->setTextInteractionFlags(Qt::TextSelectableByMouse);
  text_terminal_mttf = new TStaticText(page);
  text_terminal_mttf->setObjectName(QStringLiteral("text_terminal_mttf"));
  text_terminal_mttf->setAccessibleName(QStringLiteral("Среднее время до отсечения терминала"));
  text_terminal_mttf->setTextInteractionFlags(Qt::TextSelectableByMouse);
  figures->addRow(QStringLiteral("Время t*:"), edit_terminal_time);
  figures->addRow(QStringLiteral("Вероятность, что все терминалы достижимы из начала в момент t*:"),
                  text_terminal_r);
  figures->addRow(QStringLiteral("Среднее время до отсечения первого терминала:"),
                  text_terminal_mttf);
  layout->addLayout(figures);

  chart_terminals = new QCustomPlot(page);
  chart_terminals->setObjectName(QStringLiteral("chart_terminals"));
  chart_terminals->setAccessibleName(QStringLiteral("График связности терминалов"));
  layout->addWidget(chart_terminals, 1);
  return page;
}

void Tform_analysis::SetInput(const AnalysisInput& input) {
  input_ = input;
}

// Ticks the boxes from the mask, bit n for node n, then calculates once. When the start has moved
// since the last call, the loop also frees the old start's box and locks the new one.
void Tform_analysis::SetTerminals(NodeSet terminals) {
  // Each setChecked that changes a box emits toggled, which leads to TerminalsChange. Without the
  // flag, one call could run a whole calculation for every box it changes, on half-set terminals.
  filling_ = true;
  for (int n = 0; n < kNodeCount; ++n) {
    terminal[n]->setChecked(((terminals >> n) & 1) != 0 || n == analysis_.start);
    terminal[n]->setEnabled(n != analysis_.start);  // the start is always in the set
  }
  // Cleared before the calculation, so an exception from FillTerminals can't leave the boxes
  // ignoring the user.
  filling_ = false;
  FillTerminals();
}

NodeSet Tform_analysis::Terminals() const {
  NodeSet chosen = 0;
  for (int n = 0; n < kNodeCount; ++n)
    if (terminal[n]->isChecked()) chosen |= static_cast<NodeSet>(1u << n);
  return chosen;
}

void Tform_analysis::TerminalsChange(TObject*) {
  if (!filling_) FillTerminals();
}

void Tform_analysis::btn_terminals_allClick(TObject*) {
  // With ten nodes this is 1024 - 1 = 1023, ten set bits.
  SetTerminals(static_cast<NodeSet>((1u << kNodeCount) - 1));
}

void Tform_analysis::btn_terminals_endsClick(TObject*) {
  // For start 0 and end 9 the mask is 1 + 512 = 513. If both were the same node, one bit would
  // remain.
  SetTerminals(static_cast<NodeSet>((1u << analysis_.start) | (1u << analysis_.end)));
}

// Reads the ticked boxes and t*, calculates on a copy of input_ that takes its start and end from
// the analysis, and shows the result.
void Tform_analysis::FillTerminals() {
  // The old figures go first: if reading t* or the calculation throws, the tab is left blank and
  // doesn't show figures of other terminals.
  text_terminal_r->clear();
  text_terminal_mttf->clear();
  chart_terminals->clearGraphs();
  chart_terminals->replot();
  const NodeSet chosen = Terminals();
  const double at = StrToFloat(edit_terminal_time->text());
  AnalysisInput input = input_;
  input.start = analysis_.start;
  input.end = analysis_.end;
  {
    // The inner block ends the progress window's life before the results are written.
    AnalysisProgress progress(this);
    AnalyseTerminals(input, chosen, at, progress.keep_going(), terminals_);
  }
  text_terminal_r->setText(FloatToStr(terminals_.r_at));
  text_terminal_mttf->setText(Figure(terminals_.mttf));

  FillTerminalsChart(*chart_terminals, terminals_);
}
