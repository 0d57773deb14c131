/*
 * Shows how available a connection is when its elements are repaired, for one pair of nodes, a
 * terminal set or all pairs, and checks it by simulation. SelectDiagram picks or builds the
 * diagram for the scope, Recalculate turns it and the shared repair intensities into figures_, and
 * the Fill methods display them. An edited intensity goes into the stored network tables and not
 * into the figures; Follow recalculates when NetworkEvents::changed brings different values. A
 * simulation belongs to the figures it was run beside, so each recalculation drops it.
 */
#include "ui/availability_tab.h"

#include <qcustomplot.h>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "model/network_events.h"
#include "model/repair_intensities.h"
#include "platform/convert.h"
#include "platform/crt.h"
#include "platform/events.h"
#include "platform/file_dialog.h"
#include "ui/analysis_progress.h"
#include "ui/analysis_window.h"
#include "ui/network_store.h"

namespace {

// Column order of repair_table, with kColumns as the count. The header labels in the constructor
// and the cells array in FillTable are written in the same order and have to change with it.
enum Column { kElement, kFailure, kRepair, kElementAvailability, kGain, kColumns };

// Units in a year for "часы", "сутки", "годы".
constexpr double kUnitsPerYear[] = {8766, 365.25, 1};
// Both arrays are indexed by combo_time_unit's current index, so they follow the order of its
// items: 8766 hours is 365.25 days of 24 hours.
const char* const kUnitNames[] = {"ч", "сут", "год"};

// For the report: 17 significant digits bring back exactly the same double when read again. NaN
// becomes an empty field, so the columns still line up.
QString Full(double value) {
  if (std::isnan(value)) return QString();
  if (std::isinf(value)) return QStringLiteral("∞");
  return FloatToStrF(value, TFloatFormat::ffGeneral, 17, 0);
}

QString Shown(double value) {
  if (std::isinf(value)) return QStringLiteral("∞");
  return FloatToStr(value);
}

// "3 ч 25 мин" from hours.
QString HoursMinutes(double hours) {
  if (!std::isfinite(hours)) return QStringLiteral("∞");
  double whole = std::floor(hours);
  double minutes = (hours - whole) * 60;
  // Minutes that round to 60 are carried over: 2.995 hours is 2 hours and 59.7 minutes, shown as
  // "3 ч 0 мин" and not "2 ч 60 мин".
  if (std::round(minutes) >= 60) {
    whole += 1;
    minutes = 0;
  }
  // Less than a minute keeps its fraction, which whole minutes would round away: 0.005 hours gives
  // "0.3 мин", while half an hour gives "0 ч 30 мин".
  if (whole == 0 && minutes < 1)
    return QStringLiteral("%1 мин").arg(FloatToStrF(minutes, TFloatFormat::ffGeneral, 3, 0));
  return QStringLiteral("%1 ч %2 мин")
      .arg(FloatToStrF(whole, TFloatFormat::ffFixed, 18, 0))
      .arg(std::lround(minutes));
}

TStaticText* Field(QWidget* parent, const char* name, const QString& accessible) {
  auto* field = new TStaticText(parent);
  field->setObjectName(QString::fromLatin1(name));
  field->setAccessibleName(accessible);
  field->setTextInteractionFlags(Qt::TextSelectableByMouse);
  field->setWordWrap(true);
  return field;
}

QLineEdit* Edit(QWidget* parent, const char* name, const QString& accessible, const QString& text) {
  auto* edit = new QLineEdit(text, parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setAccessibleName(accessible);
  return edit;
}

TButton* Button(QWidget* parent, const char* name, const QString& text) {
  auto* button = new TButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAccessibleName(QString(text).remove(QLatin1Char('&')).remove(QStringLiteral("…")));
  return button;
}

[[noreturn]] void BadRepair(const QString& element) {
  throw Exception(QStringLiteral("Интенсивность восстановления элемента «%1» должна быть "
                                 "конечным числом не меньше 0")
                      .arg(element));
}

// Reads an intensity typed by the user. Zero is accepted and means the element is never repaired;
// negative, infinite and NaN values throw with the element's name in the message.
double CheckedRepair(const QString& text, const QString& element) {
  const double mu = StrToFloat(text);
  if (!std::isfinite(mu) || mu < 0) BadRepair(element);
  return mu;
}

// "0, 3, 8".
QString NodeList(NodeSet nodes) {
  // Bit n stands for node n: 1 + 8 + 256 = 265 gives "0, 3, 8".
  QStringList names;
  for (int n = 0; n < kNodeCount; ++n)
    if ((nodes >> n) & 1) names << IntToStr(n);
  return names.join(QStringLiteral(", "));
}

// The stored tables with `mu` for the element; false when that is already the
// intensity in effect (no step to store).
bool WithRepair(const FailureItem& item, double mu, NetworkTables& after) {
  // `after` is overwritten in either case, but it carries a change only when the result is true,
  // so callers store it only then.
  after = CurrentNetworkTables();
  RepairIntensities& r = after.repair;
  const bool node = item.kind == kNodeItem;
  // The comparison is with the value in effect, so retyping the common intensity for an element
  // that follows it doesn't give that element a value of its own.
  if (SameBits(node ? r.Node(item.node) : r.Link(item.node, item.node2), mu)) return false;
  if (node)
    r.SetNode(item.node, mu);
  else
    r.SetLink(item.node, item.node2, mu);
  return true;
}

class EFileWrite : public Exception {
 public:
  // `why` is joined straight onto the closing quote, so it has to bring its own colon and space.
  explicit EFileWrite(const QString& path, const QString& why = QString())
      : Exception(QStringLiteral("Не удалось записать файл «%1»").arg(path) + why) {}
};

}  // namespace

// Builds the controls, connects them and calculates at once for the pair of nodes. `pair` is a
// diagram the caller may already have for this network and these ends; with null the tab builds
// its own. An exception from the first calculation leaves the constructor.
AvailabilityTab::AvailabilityTab(const AnalysisInput& input, QWidget* parent,
                                 std::shared_ptr<const ReachDiagram> pair)
    : QWidget(parent),
      input_(input),
      start_(input.start),
      end_(input.end),
      pair_diagram_(std::move(pair)) {
  setObjectName(QStringLiteral("availability_tab"));
  setAccessibleName(QStringLiteral("Готовность"));
  terminals_ = static_cast<NodeSet>((1u << start_) | (1u << end_));
  if (!pair_diagram_) {
    // Built through a non-const pointer and then handed to the const one, after which this tab
    // can't change it. No KeepGoing is passed, so this build shows no progress window, unlike
    // those in SelectDiagram.
    auto built = std::make_shared<ReachDiagram>();
    built->BuildPair(input.matrix, input.start, input.end, input.rates, input.link_rate);
    pair_diagram_ = std::move(built);
  }

  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Связь:"), this));
  combo_availability_scope = new QComboBox(this);
  combo_availability_scope->setObjectName(QStringLiteral("combo_availability_scope"));
  combo_availability_scope->setAccessibleName(QStringLiteral("Для какой связи"));
  combo_availability_scope->addItems({QStringLiteral("Узлы из основного окна"),
                                      QStringLiteral("Терминалы"), QStringLiteral("Все пары")});
  top->addWidget(combo_availability_scope);
  top->addWidget(new QLabel(QStringLiteral("Интенсивность восстановления всех элементов:"), this));
  // Remembers which value the field shows, so that Follow can tell a changed common intensity from
  // other changes.
  shown_all_ = repair_intensities.all;
  edit_repair_all =
      Edit(this, "edit_repair_all", QStringLiteral("Интенсивность восстановления всех элементов"),
           FloatToStr(shown_all_));
  top->addWidget(edit_repair_all);
  top->addWidget(new QLabel(QStringLiteral("Единица времени:"), this));
  combo_time_unit = new QComboBox(this);
  combo_time_unit->setObjectName(QStringLiteral("combo_time_unit"));
  combo_time_unit->setAccessibleName(QStringLiteral("Единица времени"));
  combo_time_unit->addItems(
      {QStringLiteral("часы"), QStringLiteral("сутки"), QStringLiteral("годы")});
  top->addWidget(combo_time_unit);
  top->addStretch(1);
  layout->addLayout(top);

  auto* figures = new QFormLayout;
  text_availability = Field(this, "text_availability", QStringLiteral("Готовность"));
  text_downtime = Field(this, "text_downtime", QStringLiteral("Простой за год"));
  text_failure_frequency =
      Field(this, "text_failure_frequency", QStringLiteral("Частота отказов связи"));
  text_availability_simulation =
      Field(this, "text_availability_simulation", QStringLiteral("Моделирование готовности"));
  label_availability_ = new QLabel(this);
  figures->addRow(label_availability_, text_availability);
  figures->addRow(QStringLiteral("Ожидаемый простой за год:"), text_downtime);
  figures->addRow(QStringLiteral("Частота отказов связи:"), text_failure_frequency);
  figures->addRow(QStringLiteral("Моделирование, A ± 95 %:"), text_availability_simulation);
  layout->addLayout(figures);

  auto* simulate = new QHBoxLayout;
  simulate->addWidget(new QLabel(QStringLiteral("Горизонт, средних наработок элемента:"), this));
  edit_availability_horizon = Edit(this, "edit_availability_horizon",
                                   QStringLiteral("Горизонт моделирования"), IntToStr(100));
  simulate->addWidget(edit_availability_horizon);
  simulate->addWidget(new QLabel(QStringLiteral("Реплик:"), this));
  edit_availability_runs =
      Edit(this, "edit_availability_runs", QStringLiteral("Число реплик"), IntToStr(200));
  simulate->addWidget(edit_availability_runs);
  btnSimulateAvailability = Button(this, "btnSimulateAvailability", QStringLiteral("Моделировать"));
  simulate->addWidget(btnSimulateAvailability);
  simulate->addStretch(1);
  btnCopyAvailability = Button(this, "btnCopyAvailability", QStringLiteral("Копировать"));
  btnSaveAvailability = Button(this, "btnSaveAvailability", QStringLiteral("Сохранить…"));
  simulate->addWidget(btnCopyAvailability);
  simulate->addWidget(btnSaveAvailability);
  layout->addLayout(simulate);

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  chart_availability = new QCustomPlot(splitter);
  chart_availability->setObjectName(QStringLiteral("chart_availability"));
  chart_availability->setAccessibleName(QStringLiteral("График готовности"));
  // Must precede the first Recalculate, because FillChart uses the second axis rectangle, its
  // legend and its note.
  SetUpChart();
  repair_table = new QTableWidget(0, kColumns, splitter);
  repair_table->setObjectName(QStringLiteral("repair_table"));
  repair_table->setAccessibleName(QStringLiteral("Восстановление элементов"));
  repair_table->setHorizontalHeaderLabels(
      {QStringLiteral("Элемент"), QStringLiteral("Интенсивность отказа"),
       QStringLiteral("Интенсивность восстановления"), QStringLiteral("Готовность элемента"),
       QStringLiteral("Снижение неготовности, если элемент не отказывает")});
  repair_table->verticalHeader()->setVisible(false);
  repair_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // These triggers apply to the whole table, but FillTable removes the editable flag outside the
  // repair column.
  repair_table->setEditTriggers(QAbstractItemView::DoubleClicked |
                                QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed);
  splitter->addWidget(chart_availability);
  splitter->addWidget(repair_table);
  splitter->setSizes({460, 540});
  layout->addWidget(splitter, 1);

  // Connected after the controls are filled: adding items to an empty combo box moves its index
  // from -1 to 0 and emits currentIndexChanged, which would start work on a half-built tab.
  Bind(combo_availability_scope, &QComboBox::currentIndexChanged, this,
       &AvailabilityTab::combo_availability_scopeChange);
  Bind(edit_repair_all, &QLineEdit::editingFinished, this, &AvailabilityTab::edit_repair_allExit);
  Bind(repair_table, &QTableWidget::itemChanged, this, &AvailabilityTab::repair_tableEdited);
  Bind(combo_time_unit, &QComboBox::currentIndexChanged, this,
       &AvailabilityTab::combo_time_unitChange);
  Bind(btnSimulateAvailability, &QPushButton::clicked, this,
       &AvailabilityTab::btnSimulateAvailabilityClick);
  Bind(btnCopyAvailability, &QPushButton::clicked, this,
       &AvailabilityTab::btnCopyAvailabilityClick);
  Bind(btnSaveAvailability, &QPushButton::clicked, this,
       &AvailabilityTab::btnSaveAvailabilityClick);
  // The stored tables can also change elsewhere, for example through AskRepairIntensity, and this
  // keeps the tab in step with them.
  connect(&network_events(), &NetworkEvents::changed, this, &AvailabilityTab::Follow);
  Recalculate();
}

AvailabilityTab::~AvailabilityTab() {
  // The base class destroys the child controls after this class's members are gone. A late signal,
  // such as editingFinished from a field losing focus, would otherwise run a slot on destroyed
  // members.
  for (QObject* control : findChildren<QObject*>()) control->disconnect(this);
}

// Called after a change of the network's tables. It compares the intensities in effect with those
// the figures were made from and recalculates only on a difference, so an unrelated change doesn't
// throw away a simulation.
void AvailabilityTab::Follow() {
  // The field is rewritten only when the common value has changed, so other changes don't
  // overwrite what the user is typing.
  if (!SameBits(repair_intensities.all, shown_all_)) {
    shown_all_ = repair_intensities.all;
    edit_repair_all->setText(FloatToStr(shown_all_));
  }
  std::vector<double> now;
  ElementRepairs(*diagram_, repair_intensities, now);
  bool same = now.size() == mu_.size();
  for (size_t e = 0; same && e < now.size(); ++e) same = SameBits(now[e], mu_[e]);
  // In this scope diagram_ covers just the weakest pair, and mu_ only its elements. An element
  // outside it still moves the averages and can make another pair the weakest, so the full tables
  // are compared.
  if (scope_ == kAllPairs) same = same && SameRepairs(used_, repair_intensities);
  if (!same) Recalculate();
}

// A build that is cancelled leaves the diagrams as they were.
void AvailabilityTab::SelectDiagram() {
  // Points diagram_ at the diagram of the current scope, building it first if the cached one
  // doesn't fit. Each build goes into a local object and is moved into its member when complete.
  AnalysisProgress progress(this);
  const AnalysisInput& in = input_;
  // Repair intensities are no input to the diagram, so the cached one holds until the set of
  // terminals changes.
  if (scope_ == kTerminals && terminals_built_ != terminals_) {
    ReachDiagram built;
    built.BuildTerminals(in.matrix, start_, terminals_, in.rates, in.link_rate,
                         progress.keep_going());
    terminals_diagram_ = std::move(built);
    terminals_built_ = terminals_;
  }
  if (scope_ == kAllPairs) {
    NetworkElements every;
    AllElements(in.matrix, in.rates, in.link_rate, every);
    PairsAvailability pairs;
    // Done on each call, since the weakest pair depends on the repair intensities.
    ComputePairsAvailability(every, repair_intensities, pairs);
    // One number per ordered pair: with ten nodes, 3 → 7 gives 37 and 7 → 3 gives 73. The diagram
    // is rebuilt only when this number changes.
    const int weakest = pairs.weakest_start * kNodeCount + pairs.weakest_end;
    if (weakest_built_ != weakest) {
      ReachDiagram built;
      built.BuildPair(in.matrix, pairs.weakest_start, pairs.weakest_end, in.rates, in.link_rate,
                      progress.keep_going());
      weakest_diagram_ = std::move(built);
      weakest_built_ = weakest;
    }
    // Assigned after the build that can be cancelled, so that the averages and the weakest pair's
    // diagram change together.
    pairs_ = pairs;
  }
  // A borrowed pointer to a diagram held by this tab. Moving a new build into a member keeps its
  // address, so the pointer stays valid but shows the new content.
  diagram_ = scope_ == kPair        ? pair_diagram_.get()
             : scope_ == kTerminals ? &terminals_diagram_
                                    : &weakest_diagram_;
}

// Redoes everything for the current scope. mu_ is listed in the diagram's element order, so the
// diagram must be chosen first, and the figures are calculated from both before anything is
// displayed.
void AvailabilityTab::Recalculate() {
  SelectDiagram();
  const int n = diagram_->element_count();
  ElementRepairs(*diagram_, repair_intensities, mu_);
  // The result is the index of the first unacceptable intensity, or negative when there is none.
  // Throwing here stops before ComputeAvailability sees it.
  const int bad = FirstBadRepair(mu_.data(), n);
  if (bad >= 0) BadRepair(ElementName(diagram_->elements()[bad]));
  ComputeAvailability(*diagram_, mu_.data(), figures_);
  used_ = repair_intensities;
  // Comes before FillChart, which would otherwise draw the old simulation against the new exact
  // curve.
  DropSimulation();
  FillTable();
  FillTexts();
  FillChart();
}

// Takes the set ticked on the terminals tab, adding the start, which belongs to every set.
void AvailabilityTab::SetTerminals(NodeSet terminals) {
  terminals = static_cast<NodeSet>(terminals | (1u << start_));
  if (terminals == terminals_) return;
  const NodeSet before = terminals_;
  terminals_ = terminals;
  // In the other scopes the set is just remembered; switching to the terminals scope later uses
  // it.
  if (scope_ != kTerminals) return;
  try {
    Recalculate();
  } catch (...) {
    terminals_ = before;  // cancelled: the figures shown stay those of the set before
    throw;
  }
}

void AvailabilityTab::combo_availability_scopeChange(TObject*) {
  const Scope before = scope_;
  // The index is used directly as a Scope, so the combo box items must stay in the enum's order.
  // Qt reports -1 when nothing is selected, and that becomes the first scope.
  scope_ = static_cast<Scope>(std::max(0, combo_availability_scope->currentIndex()));
  try {
    Recalculate();
  } catch (...) {
    scope_ = before;  // cancelled: the figures shown stay those of the scope before
    // Without the blocker, putting the old index back would call this slot again and start another
    // calculation.
    const QSignalBlocker quiet(combo_availability_scope);
    combo_availability_scope->setCurrentIndex(before);
    // Recalculate may have failed after diagram_ was already switched, so the pointer is set back
    // to the previous scope's diagram.
    SelectDiagram();
    throw;
  }
}

// The old results stay in simulation_; has_simulation_ is what tells FillChart and Report not to
// use them.
void AvailabilityTab::DropSimulation() {
  has_simulation_ = false;
  text_availability_simulation->setText(QStringLiteral("нет (кнопка «Моделировать»)"));
}

QString AvailabilityTab::ScopeLabel() const {
  switch (scope_) {
    case kTerminals:
      return QStringLiteral("Готовность связи терминалов %1:").arg(NodeList(terminals_));
    case kAllPairs:
      return QStringLiteral("Готовность по всем парам:");
    case kPair:
      break;
  }
  return QStringLiteral("Готовность связи %1 → %2:").arg(start_).arg(end_);
}

void AvailabilityTab::FillTable() {
  // Each setItem can emit itemChanged, which repair_tableEdited would take for an edit by the
  // user.
  filling_ = true;
  const int n = diagram_->element_count();
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  // Sorts indices and not the elements, because mu_, up and gain all use the diagram's numbering.
  // The largest gain comes first and equal gains keep their order: gains 0.1, 0.4, 0.1 give rows
  // 1, 0, 2.
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return figures_.gain[a] > figures_.gain[b]; });
  repair_table->setRowCount(n);
  for (int row = 0; row < n; ++row) {
    const int e = order[row];
    const FailureItem& item = diagram_->elements()[e];
    const QString cells[kColumns] = {ElementName(item), Shown(item.rate), FloatToStr(mu_[e]),
                                     Shown(figures_.up[e]), Shown(figures_.gain[e])};
    for (int c = 0; c < kColumns; ++c) {
      auto* cell = new QTableWidgetItem(cells[c]);
      if (c != kRepair) cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
      // The row number says nothing about the element after sorting, so the cells carry its index
      // for editing and for the report.
      cell->setData(Qt::UserRole, e);
      repair_table->setItem(row, c, cell);
    }
  }
  filling_ = false;
}

// Writes the figures as text, applying the chosen time unit. Nothing is recalculated, which is why
// changing the unit needs only this method.
void AvailabilityTab::FillTexts() {
  const AvailabilityFigures& f = figures_;
  label_availability_->setText(ScopeLabel());
  QString availability = QStringLiteral("A = %1, 1 − A = %2")
                             .arg(FloatToStr(f.availability), FloatToStr(f.unavailability));
  // An availability of exactly zero gets its reason: the elements in `stranding` fail for good
  // without repair, or, when the list is empty, there was never a connection.
  if (f.availability == 0) {
    QStringList names;
    for (int e : f.stranding) names << ElementName(diagram_->elements()[e]);
    availability += names.isEmpty()
                        ? QStringLiteral(": связи нет никогда")
                        : QStringLiteral(
                              ": связи нет — без восстановления (μ = 0) навсегда отказывает %1, "
                              "без которого связи нет")
                              .arg(names.join(QStringLiteral(", ")));
  }
  // In the all-pairs scope figures_ describes the weakest pair alone, so this prefix says whose
  // figures they are. In the other scopes it is empty.
  const QString weakest = scope_ == kAllPairs ? QStringLiteral("слабейшая пара %1 → %2: ")
                                                    .arg(pairs_.weakest_start)
                                                    .arg(pairs_.weakest_end)
                                              : QString();
  // Puts the averages in front and the weakest pair's text after them. Pairs are ordered, so ten
  // nodes make 10 × 9 = 90.
  if (scope_ == kAllPairs)
    availability = QStringLiteral("в среднем по %1 парам A = %2, 1 − A = %3; %4%5")
                       .arg(kNodeCount * (kNodeCount - 1))
                       .arg(FloatToStr(pairs_.mean_availability),
                            FloatToStr(pairs_.mean_unavailability), weakest, availability);
  text_availability->setText(availability);
  const int unit = std::max(0, combo_time_unit->currentIndex());
  const double per_year = kUnitsPerYear[unit];
  // Unavailability is a share of time, so the downtime in hours doesn't depend on the unit: 0.001
  // × 8766 = 8.766 hours, shown as "8 ч 46 мин". The failure count does depend on it: 0.0002 per
  // hour makes 1.7532 a year, while the same rate per day makes 0.07305.
  QString downtime =
      QStringLiteral("%1%2 (отказов связи за год: %3)")
          .arg(weakest, HoursMinutes(f.unavailability * 8766), Shown(f.frequency * per_year));
  if (scope_ == kAllPairs)
    downtime += QStringLiteral("; в среднем по парам %1")
                    .arg(HoursMinutes(pairs_.mean_unavailability * 8766));
  text_downtime->setText(downtime);
  const QString unit_name = QString::fromUtf8(kUnitNames[unit]);
  // The last figure converts the mean downtime to hours: 8766 / per_year is 1 for hours, 24 for
  // days and 8766 for years.
  text_failure_frequency->setText(
      weakest + QStringLiteral("ω = %1 1/%2; средняя наработка связи A/ω = %3 "
                               "%2; средний простой (1 − A)/ω = %4 %2 (%5)")
                    .arg(Shown(f.frequency), unit_name, Shown(f.mean_up), Shown(f.mean_down),
                         HoursMinutes(f.mean_down * 8766 / per_year)));
}

// Puts a second plot for the simulation under the exact one. It is called once, from the
// constructor; FillChart later replaces the graphs and keeps these rectangles, legends and the
// note.
void AvailabilityTab::SetUpChart() {
  QCustomPlot* chart = chart_availability;
  QCPAxisRect* exact = chart->axisRect();
  chart_simulation_rect = new QCPAxisRect(chart);
  chart->plotLayout()->addElement(1, 0, chart_simulation_rect);
  // The shared margin group gives both plots the same left and right edges, so equal times stand
  // one above the other even when the axis labels differ in width.
  auto* margins = new QCPMarginGroup(chart);
  exact->setMarginGroup(QCP::msLeft | QCP::msRight, margins);
  chart_simulation_rect->setMarginGroup(QCP::msLeft | QCP::msRight, margins);
  chart->legend->setVisible(true);
  exact->insetLayout()->setInsetAlignment(0, Qt::AlignRight | Qt::AlignTop);
  // The chart's own legend sits in the upper plot, so the lower one needs a separate legend,
  // placed on the same layer to be drawn over the graphs.
  simulation_legend_ = new QCPLegend;
  chart_simulation_rect->insetLayout()->addElement(simulation_legend_,
                                                   Qt::AlignRight | Qt::AlignTop);
  simulation_legend_->setLayer(QStringLiteral("legend"));
  simulation_legend_->setFont(chart->legend->font());
  exact->axis(QCPAxis::atBottom)->setLabel(QStringLiteral("Время t"));
  exact->axis(QCPAxis::atLeft)->setLabel(QStringLiteral("Готовность, точно"));
  chart_simulation_rect->axis(QCPAxis::atBottom)->setLabel(QStringLiteral("Время t"));
  chart_simulation_rect->axis(QCPAxis::atLeft)->setLabel(QStringLiteral("Моделирование"));
  simulation_note_ = new QCPItemText(chart);
  simulation_note_->setClipAxisRect(chart_simulation_rect);
  // With this type the coordinates are fractions of the rectangle, so 0.5, 0.5 is its centre
  // whatever the axis ranges are. The type is set first, since it decides how the coordinates are
  // read.
  simulation_note_->position->setType(QCPItemPosition::ptAxisRectRatio);
  simulation_note_->position->setAxisRect(chart_simulation_rect);
  simulation_note_->position->setCoords(0.5, 0.5);
  simulation_note_->setText(QStringLiteral("Моделирования ещё нет: кнопка «Моделировать»"));
}

void AvailabilityTab::FillChart() {
  QCustomPlot* chart = chart_availability;
  // clearGraphs takes entries out of the chart's own legend only. This legend must be emptied
  // first, or its entries would refer to deleted graphs.
  simulation_legend_->clearItems();
  chart->clearGraphs();
  const QVector<double> t(figures_.t.begin(), figures_.t.end());
  const QVector<double> exact(figures_.point.begin(), figures_.point.end());
  QCPGraph* point = chart->addGraph();
  point->setName(QStringLiteral("A(t), точно"));
  point->setPen(QPen(QColor(0, 90, 200), 2));
  // The last argument tells QCustomPlot that the times are already ascending, so it doesn't sort
  // them; figures_.t has to keep that order.
  point->setData(t, exact, true);
  QCPGraph* mean = chart->addGraph();
  mean->setName(QStringLiteral("Средняя готовность на [0, t]"));
  mean->setPen(QPen(QColor(220, 120, 0), 2, Qt::DashLine));
  mean->setData(t, QVector<double>(figures_.mean.begin(), figures_.mean.end()), true);
  QCPAxisRect* below = chart_simulation_rect;
  auto add_below = [&](const QString& name, const QPen& pen, const QVector<double>& x,
                       const QVector<double>& y) {
    QCPGraph* graph = chart->addGraph(below->axis(QCPAxis::atBottom), below->axis(QCPAxis::atLeft));
    // QCustomPlot puts each new graph into the main legend by itself, so it is moved to the lower
    // plot's legend.
    graph->removeFromLegend(chart->legend);
    graph->addToLegend(simulation_legend_);
    graph->setName(name);
    graph->setPen(pen);
    graph->setData(x, y, true);
  };
  // Reads the smallest value directly, so `point` must not be empty; the axis ranges below need
  // the same of `t`.
  double low = *std::min_element(figures_.point.begin(), figures_.point.end());
  simulation_note_->setVisible(!has_simulation_);
  if (has_simulation_) {
    const QVector<double> run(simulation_.probe_up.begin(), simulation_.probe_up.end());
    add_below(QStringLiteral("Доля реплик со связью в момент t"), QPen(QColor(0, 150, 60), 1.5), t,
              run);
    add_below(QStringLiteral("A(t), точно"), QPen(QColor(0, 90, 200), 1, Qt::DashLine), t, exact);
    const QVector<double> ends{t.front(), t.back()};
    add_below(QStringLiteral("Оценка A ± 95 %"), QPen(QColor(150, 0, 150), 1.5), ends,
              {simulation_.mean, simulation_.mean});
    const QPen band(QColor(150, 0, 150), 1, Qt::DotLine);
    // The two interval borders are drawn as separate lines. One legend entry for the estimate is
    // enough, so the graph just added, the last in the chart, is taken out again.
    for (double side : {-1.0, 1.0}) {
      const double y = simulation_.mean + side * simulation_.half_width;
      add_below(QString(), band, ends, {y, y});
      chart->graph(chart->graphCount() - 1)->removeFromLegend(simulation_legend_);
    }
    if (!run.isEmpty()) low = std::min(low, *std::min_element(run.begin(), run.end()));
    low = std::min(low, simulation_.mean - simulation_.half_width);
  }
  simulation_legend_->setVisible(has_simulation_);
  chart->rescaleAxes();
  // The interval's lower border can fall below zero, which is no availability.
  low = std::clamp(low, 0.0, 1.0);
  for (QCPAxisRect* rect : {chart->axisRect(), below}) {
    rect->axis(QCPAxis::atBottom)->setRange(t.front(), t.back());
    // Leaves a margin that grows with the drop: for low = 0.9 the axis runs from about 0.89 to
    // 1.005. When the availability is 1 throughout, both margins are zero and the 1e-9 keeps the
    // range from being empty. Both plots get the same ranges, so their curves can be compared by
    // eye.
    rect->axis(QCPAxis::atLeft)
        ->setRange(std::max(0.0, low - (1 - low) * 0.1 - 1e-9), 1 + (1 - low) * 0.05 + 1e-9);
  }
  chart->replot();
}

// Stores a new common intensity and leaves the recalculation to Follow.
void AvailabilityTab::edit_repair_allExit(TObject*) {
  const double mu = CheckedRepair(edit_repair_all->text(), QStringLiteral("все элементы"));
  // editingFinished also comes when the field merely loses focus, and an unchanged value must not
  // be stored as a new step.
  if (SameBits(mu, repair_intensities.all)) return;
  NetworkTables after = CurrentNetworkTables();
  after.repair.all = mu;
  StoreNetworkTables(after);
}

// The slot isn't told which cell changed, so it looks for it: the current cell if it is in the
// repair column, otherwise the first row whose text differs from the stored intensity.
void AvailabilityTab::repair_tableEdited(TObject*) {
  if (filling_) return;
  const QTableWidgetItem* cell = repair_table->currentItem();
  if (!cell || cell->column() != kRepair) cell = nullptr;
  for (int row = 0; !cell && row < repair_table->rowCount(); ++row) {
    const QTableWidgetItem* item = repair_table->item(row, kRepair);
    const int e = item->data(Qt::UserRole).toInt();
    if (item->text() != FloatToStr(mu_[e])) cell = item;
  }
  // No difference found, so there is nothing to store.
  if (!cell) return;
  const int e = cell->data(Qt::UserRole).toInt();
  const FailureItem& item = diagram_->elements()[e];
  double mu = 0;
  try {
    mu = CheckedRepair(cell->text(), ElementName(item));
  } catch (...) {
    FillTable();  // the stored value back
    throw;
  }
  // Both branches can lead to FillTable, which replaces the table's items, so `cell` must not be
  // used after this.
  NetworkTables after;
  if (WithRepair(item, mu, after))
    StoreNetworkTables(after);
  else
    FillTable();  // the same value as typed otherwise ("0.0010"): the stored text back
}
void AvailabilityTab::combo_time_unitChange(TObject*) {
  FillTexts();
}

// Turns the horizon from mean element lifetimes into time, runs the replicas on the current
// diagram and shows the estimate beside the exact value. The figures themselves stay as they are.
void AvailabilityTab::btnSimulateAvailabilityClick(TObject*) {
  const double lifetimes = StrToFloat(edit_availability_horizon->text());
  const int runs = StrToInt(edit_availability_runs->text());
  // The negated comparison also rejects NaN.
  if (!(lifetimes > 0) || !std::isfinite(lifetimes))
    throw Exception(QStringLiteral("Горизонт моделирования должен быть положительным числом"));
  // At least two replicas, because a single one has no spread from which to estimate an interval.
  if (runs < 2 || runs > 1000000)
    throw Exception(QStringLiteral("Число реплик должно быть от 2 до 1000000"));
  const int n = diagram_->element_count();
  double mean_lambda = 0;
  for (const FailureItem& e : diagram_->elements()) mean_lambda += e.rate / std::max(n, 1);
  AvailabilitySimulationSettings s;
  // A mean failure rate of 0.001 and 100 lifetimes give 100 / 0.001 = 100000. When no element
  // fails there is no lifetime to measure by, and twice the settling time is used.
  s.horizon = mean_lambda > 0 ? lifetimes / mean_lambda : figures_.settle_time * 2;
  // Catches a horizon that came out zero or overflowed to infinity, so that the simulation still
  // gets a usable length.
  if (!(s.horizon > 0) || !std::isfinite(s.horizon)) s.horizon = 1;
  // Capped so that at least half of the horizon remains after the warm-up: a settling time of 700
  // with a horizon of 1000 gives 500.
  s.warm_up = std::min(figures_.settle_time, s.horizon / 2);
  s.runs = runs;
  s.seed = TimeSeconds();
  // The simulation is sampled at the times of the exact curve. FillChart plots probe_up against
  // these times and Report pairs them by index, so both need equal lengths.
  s.probe_times = figures_.t;
  {
    AnalysisProgress progress(this);
    SimulateAvailability(*diagram_, mu_.data(), s, progress.keep_going(), simulation_);
  }
  has_simulation_ = true;
  simulation_horizon_ = s.horizon;
  // A mean of 0.95 ± 0.01 doesn't cover an exact 0.962, as the distance 0.012 is larger than the
  // half-width.
  const bool covers = std::abs(simulation_.mean - figures_.availability) <= simulation_.half_width;
  text_availability_simulation->setText(
      QStringLiteral("%1 ± %2 (точно %3; %4; реплик %5, горизонт %6)")
          .arg(FloatToStr(simulation_.mean), FloatToStr(simulation_.half_width),
               FloatToStr(figures_.availability),
               covers ? QStringLiteral("интервал накрывает точное значение")
                      : QStringLiteral("интервал не накрывает точное значение"))
          .arg(simulation_.runs)
          .arg(FloatToStr(s.horizon)));
  FillChart();
}

// Writes the displayed state as text in blocks set apart by empty lines: the figures, the
// elements, all pairs in that scope, and the curves. Numbers go through Full, so the report is
// more precise than the screen.
QString AvailabilityTab::Report(QChar separator) const {
  QString text;
  auto line = [&](std::initializer_list<QString> fields) {
    text += QStringList(fields).join(separator) + QLatin1Char('\n');
  };
  const AvailabilityFigures& f = figures_;
  line({QStringLiteral("Связь"), combo_availability_scope->currentText()});
  if (scope_ == kPair) {
    line({QStringLiteral("Узел начала"), IntToStr(start_)});
    line({QStringLiteral("Узел конца"), IntToStr(end_)});
  }
  if (scope_ == kTerminals) line({QStringLiteral("Терминалы"), NodeList(terminals_)});
  if (scope_ == kAllPairs) {
    line({QStringLiteral("Средняя готовность по парам"), Full(pairs_.mean_availability)});
    line({QStringLiteral("Средняя неготовность по парам"), Full(pairs_.mean_unavailability)});
    line({QStringLiteral("Слабейшая пара, начало"), IntToStr(pairs_.weakest_start)});
    line({QStringLiteral("Слабейшая пара, конец"), IntToStr(pairs_.weakest_end)});
  }
  line({QStringLiteral("Интенсивность восстановления всех элементов"),
        Full(repair_intensities.all)});
  line({QStringLiteral("Готовность A"), Full(f.availability)});
  line({QStringLiteral("Неготовность 1 − A"), Full(f.unavailability)});
  line({QStringLiteral("Единица времени"), combo_time_unit->currentText()});
  line({QStringLiteral("Простой за год, ч"), Full(f.unavailability * 8766)});
  line({QStringLiteral("Частота отказов связи ω"), Full(f.frequency)});
  line({QStringLiteral("Средняя наработка связи A/ω"), Full(f.mean_up)});
  line({QStringLiteral("Средний простой (1 − A)/ω"), Full(f.mean_down)});
  if (has_simulation_) {
    line({QStringLiteral("Моделирование: A"), Full(simulation_.mean)});
    line({QStringLiteral("Полуширина 95 % интервала A"), Full(simulation_.half_width)});
    line({QStringLiteral("Реплик"), IntToStr(simulation_.runs)});
    line({QStringLiteral("Горизонт"), Full(simulation_horizon_)});
  }
  text += QLatin1Char('\n');
  line({QStringLiteral("Элемент"), QStringLiteral("Интенсивность отказа"),
        QStringLiteral("Интенсивность восстановления"), QStringLiteral("Готовность элемента"),
        QStringLiteral("Снижение неготовности, если элемент не отказывает")});
  for (int row = 0; row < repair_table->rowCount(); ++row) {
    // Follows the table's rows, so the report lists the elements in the order the user sees.
    const int e = repair_table->item(row, 0)->data(Qt::UserRole).toInt();
    line({ElementName(diagram_->elements()[e]), Full(diagram_->elements()[e].rate), Full(mu_[e]),
          Full(f.up[e]), Full(f.gain[e])});
  }
  if (scope_ == kAllPairs) {
    text += QLatin1Char('\n');
    line({QStringLiteral("Начало"), QStringLiteral("Конец"), QStringLiteral("Готовность A"),
          QStringLiteral("Неготовность 1 − A")});
    for (int a = 0; a < kNodeCount; ++a)
      for (int b = 0; b < kNodeCount; ++b)
        if (a != b)
          line({IntToStr(a), IntToStr(b), Full(pairs_.availability[a][b]),
                Full(pairs_.unavailability[a][b])});
  }
  text += QLatin1Char('\n');
  QStringList header{QStringLiteral("Время t"), QStringLiteral("A(t)"),
                     QStringLiteral("Средняя готовность на [0, t]")};
  // The extra column is added under the same condition in the header and in the rows, which keeps
  // them equally long.
  if (has_simulation_) header << QStringLiteral("A(t), моделирование");
  text += header.join(separator) + QLatin1Char('\n');
  for (size_t k = 0; k < f.t.size(); ++k) {
    QStringList row{Full(f.t[k]), Full(f.point[k]), Full(f.mean[k])};
    if (has_simulation_) row << Full(simulation_.probe_up[k]);
    text += row.join(separator) + QLatin1Char('\n');
  }
  return text;
}

void AvailabilityTab::btnCopyAvailabilityClick(TObject*) {
  // Tabs let a spreadsheet split the pasted text into cells.
  QApplication::clipboard()->setText(Report(QLatin1Char('\t')));
}

void AvailabilityTab::btnSaveAvailabilityClick(TObject*) {
  const QString path =
      AskFileToSave(this, QStringLiteral("Сохранить готовность"),
                    QStringLiteral("Таблицы CSV (*.csv);;График PNG (*.png);;График PDF (*.pdf)"));
  // An empty path means the user closed the dialog, which isn't an error.
  if (path.isEmpty()) return;
  // The extension decides the format, in any letter case: "a.PNG" is saved as a picture. The
  // filter chosen in the dialog isn't looked at.
  const QString suffix = QFileInfo(path).suffix().toLower();
  bool written = false;
  if (suffix == QLatin1String("png")) {
    written = chart_availability->savePng(path);
  } else if (suffix == QLatin1String("pdf")) {
    written = chart_availability->savePdf(path);
  } else if (suffix == QLatin1String("csv")) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      const QByteArray bytes = Report(QLatin1Char(';')).toUtf8();
      // A short write counts as failure. flush is part of the test because write may only fill a
      // buffer, and an error such as a full disk can appear when that is emptied.
      written = file.write(bytes) == bytes.size() && file.flush();
    }
  } else {
    throw EFileWrite(path, QStringLiteral(": тип файла задаётся расширением .csv, .png или .pdf"));
  }
  if (!written) throw EFileWrite(path);
}

// Adds the tab to an analysis window and keeps its terminals equal to the boxes ticked there. The
// window's terminal boxes must exist already. `pair` may be null, and the tab then builds that
// diagram itself.
void AddAvailabilityTab(Tform_analysis& window, const AnalysisInput& input,
                        std::shared_ptr<const ReachDiagram> pair) {
  auto* tab = new AvailabilityTab(input, window.analysis_tabs, std::move(pair));
  window.analysis_tabs->addTab(tab, QStringLiteral("Готовность"));
  auto follow = [&window, tab] {
    HandleEvent([&] {
      NodeSet chosen = 0;
      for (int n = 0; n < kNodeCount; ++n)
        if (window.terminal[n]->isChecked()) chosen = static_cast<NodeSet>(chosen | (1u << n));
      tab->SetTerminals(chosen);
    });
  };
  // The tab is the context object, so the connections end with it and the captured pointer isn't
  // used afterwards.
  for (QCheckBox* box : window.terminal) QObject::connect(box, &QCheckBox::toggled, tab, follow);
  // Takes over the boxes ticked before the tab existed, for which no signal will come.
  follow();
}

// Asks for one element's repair intensity and stores it if it differs. A negative node2 means the
// node itself; otherwise the link between the two nodes is meant. Invalid input throws after the
// dialog has closed, and nothing is stored.
void AskRepairIntensity(QWidget* parent, int node, int node2) {
  const QString name = node2 < 0 ? RepairNodeName(node) : RepairLinkName(node, node2);
  QInputDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("dialog_repair_intensity"));
  dialog.setWindowTitle(QStringLiteral("Интенсивность восстановления"));
  dialog.setLabelText(QStringLiteral("Интенсивность восстановления (%1):").arg(name));
  dialog.setTextValue(
      FloatToStr(node2 < 0 ? repair_intensities.Node(node) : repair_intensities.Link(node, node2)));
  if (dialog.exec() != QDialog::Accepted) return;
  const double mu = CheckedRepair(dialog.textValue(), name);
  // WithRepair looks only at the kind and the nodes, so the failure rate can be left at 0.
  const FailureItem item{node2 < 0 ? kNodeItem : kLinkItem, node, node2, 0};
  NetworkTables after;
  if (WithRepair(item, mu, after)) StoreNetworkTables(after);
}
