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
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "model/network_events.h"
#include "model/repair_intensities.h"
#include "platform/convert.h"
#include "platform/crt.h"
#include "platform/events.h"
#include "platform/file_dialog.h"
#include "ui/analysis_progress.h"
#include "ui/analysis_window.h"

namespace {

enum Column { kElement, kFailure, kRepair, kElementAvailability, kGain, kColumns };

// Units in a year for "часы", "сутки", "годы".
constexpr double kUnitsPerYear[] = {8766, 365.25, 1};
const char* const kUnitNames[] = {"ч", "сут", "год"};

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
  if (std::round(minutes) >= 60) {
    whole += 1;
    minutes = 0;
  }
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

double CheckedRepair(const QString& text, const QString& element) {
  const double mu = StrToFloat(text);
  if (!std::isfinite(mu) || mu < 0) BadRepair(element);
  return mu;
}

class EFileWrite : public Exception {
 public:
  explicit EFileWrite(const QString& path, const QString& why = QString())
      : Exception(QStringLiteral("Не удалось записать файл «%1»").arg(path) + why) {}
};

}  // namespace

AvailabilityTab::AvailabilityTab(const AnalysisInput& input, QWidget* parent)
    : QWidget(parent), start_(input.start), end_(input.end) {
  setObjectName(QStringLiteral("availability_tab"));
  setAccessibleName(QStringLiteral("Готовность"));
  diagram_.BuildPair(input.matrix, input.start, input.end, input.rates, input.link_rate);

  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Интенсивность восстановления всех элементов:"), this));
  edit_repair_all =
      Edit(this, "edit_repair_all", QStringLiteral("Интенсивность восстановления всех элементов"),
           FloatToStr(repair_intensities.all));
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
  figures->addRow(QStringLiteral("Готовность связи %1 → %2:").arg(start_).arg(end_),
                  text_availability);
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
  repair_table = new QTableWidget(0, kColumns, splitter);
  repair_table->setObjectName(QStringLiteral("repair_table"));
  repair_table->setAccessibleName(QStringLiteral("Восстановление элементов"));
  repair_table->setHorizontalHeaderLabels(
      {QStringLiteral("Элемент"), QStringLiteral("Интенсивность отказа"),
       QStringLiteral("Интенсивность восстановления"), QStringLiteral("Готовность элемента"),
       QStringLiteral("Снижение неготовности, если элемент не отказывает")});
  repair_table->verticalHeader()->setVisible(false);
  repair_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  repair_table->setEditTriggers(QAbstractItemView::DoubleClicked |
                                QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed);
  splitter->addWidget(chart_availability);
  splitter->addWidget(repair_table);
  splitter->setSizes({450, 550});
  layout->addWidget(splitter, 1);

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
  Recalculate();
}

double AvailabilityTab::ElementRepair(int e) const {
  const FailureItem& item = diagram_.elements()[e];
  return item.kind == kNodeItem ? repair_intensities.Node(item.node)
                                : repair_intensities.Link(item.node, item.node2);
}

void AvailabilityTab::Recalculate() {
  const int n = diagram_.element_count();
  mu_.assign(n, 0);
  for (int e = 0; e < n; ++e) mu_[e] = ElementRepair(e);
  const int bad = FirstBadRepair(mu_.data(), n);
  if (bad >= 0) BadRepair(ElementName(diagram_.elements()[bad]));
  ComputeAvailability(diagram_, mu_.data(), figures_);
  DropSimulation();
  FillTable();
  FillTexts();
  FillChart();
}

void AvailabilityTab::DropSimulation() {
  has_simulation_ = false;
  text_availability_simulation->setText(QStringLiteral("нет (кнопка «Моделировать»)"));
}

void AvailabilityTab::FillTable() {
  filling_ = true;
  const int n = diagram_.element_count();
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return figures_.gain[a] > figures_.gain[b]; });
  repair_table->setRowCount(n);
  for (int row = 0; row < n; ++row) {
    const int e = order[row];
    const FailureItem& item = diagram_.elements()[e];
    const QString cells[kColumns] = {ElementName(item), Shown(item.rate), FloatToStr(mu_[e]),
                                     Shown(figures_.up[e]), Shown(figures_.gain[e])};
    for (int c = 0; c < kColumns; ++c) {
      auto* cell = new QTableWidgetItem(cells[c]);
      if (c != kRepair) cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
      cell->setData(Qt::UserRole, e);
      repair_table->setItem(row, c, cell);
    }
  }
  filling_ = false;
}

void AvailabilityTab::FillTexts() {
  const AvailabilityFigures& f = figures_;
  QString availability = QStringLiteral("A = %1, 1 − A = %2")
                             .arg(FloatToStr(f.availability), FloatToStr(f.unavailability));
  if (f.availability == 0) {
    QStringList names;
    for (int e : f.stranding) names << ElementName(diagram_.elements()[e]);
    availability += names.isEmpty()
                        ? QStringLiteral(": связи нет никогда")
                        : QStringLiteral(
                              ": связи нет — без восстановления (μ = 0) навсегда отказывает %1, "
                              "без которого связи нет")
                              .arg(names.join(QStringLiteral(", ")));
  }
  text_availability->setText(availability);
  const int unit = std::max(0, combo_time_unit->currentIndex());
  const double per_year = kUnitsPerYear[unit];
  text_downtime->setText(
      QStringLiteral("%1 (отказов связи за год: %2)")
          .arg(HoursMinutes(f.unavailability * 8766), Shown(f.frequency * per_year)));
  const QString unit_name = QString::fromUtf8(kUnitNames[unit]);
  text_failure_frequency->setText(QStringLiteral("ω = %1 1/%2; средняя наработка связи A/ω = %3 "
                                                 "%2; средний простой (1 − A)/ω = %4 %2 (%5)")
                                      .arg(Shown(f.frequency), unit_name, Shown(f.mean_up),
                                           Shown(f.mean_down),
                                           HoursMinutes(f.mean_down * 8766 / per_year)));
}

void AvailabilityTab::FillChart() {
  QCustomPlot* chart = chart_availability;
  chart->clearGraphs();
  chart->legend->setVisible(true);
  chart->xAxis->setLabel(QStringLiteral("Время t"));
  chart->yAxis->setLabel(QStringLiteral("Готовность"));
  const QVector<double> t(figures_.t.begin(), figures_.t.end());
  QCPGraph* point = chart->addGraph();
  point->setName(QStringLiteral("A(t), точно"));
  point->setPen(QPen(QColor(0, 90, 200), 2));
  point->setData(t, QVector<double>(figures_.point.begin(), figures_.point.end()), true);
  QCPGraph* mean = chart->addGraph();
  mean->setName(QStringLiteral("Средняя готовность на [0, t]"));
  mean->setPen(QPen(QColor(220, 120, 0), 2, Qt::DashLine));
  mean->setData(t, QVector<double>(figures_.mean.begin(), figures_.mean.end()), true);
  if (has_simulation_) {
    QCPGraph* run = chart->addGraph();
    run->setName(QStringLiteral("A(t), моделирование"));
    run->setPen(QPen(QColor(0, 150, 60), 1.5));
    run->setData(t, QVector<double>(simulation_.probe_up.begin(), simulation_.probe_up.end()),
                 true);
  }
  chart->rescaleAxes();
  const double low =
      std::min(*std::min_element(figures_.point.begin(), figures_.point.end()),
               has_simulation_ && !simulation_.probe_up.empty()
                   ? *std::min_element(simulation_.probe_up.begin(), simulation_.probe_up.end())
                   : 1.0);
  chart->yAxis->setRange(std::max(0.0, low - (1 - low) * 0.1 - 1e-9), 1 + (1 - low) * 0.05 + 1e-9);
  chart->replot();
}

void AvailabilityTab::edit_repair_allExit(TObject*) {
  const double mu = CheckedRepair(edit_repair_all->text(), QStringLiteral("все элементы"));
  if (mu == repair_intensities.all) return;
  repair_intensities.all = mu;
  Recalculate();
}

void AvailabilityTab::repair_tableEdited(TObject*) {
  if (filling_) return;
  const QTableWidgetItem* cell = repair_table->currentItem();
  if (!cell || cell->column() != kRepair) cell = nullptr;
  for (int row = 0; !cell && row < repair_table->rowCount(); ++row) {
    const QTableWidgetItem* item = repair_table->item(row, kRepair);
    const int e = item->data(Qt::UserRole).toInt();
    if (item->text() != FloatToStr(mu_[e])) cell = item;
  }
  if (!cell) return;
  const int e = cell->data(Qt::UserRole).toInt();
  const FailureItem& item = diagram_.elements()[e];
  double mu = 0;
  try {
    mu = CheckedRepair(cell->text(), ElementName(item));
  } catch (...) {
    FillTable();  // the stored value back
    throw;
  }
  if (item.kind == kNodeItem)
    repair_intensities.SetNode(item.node, mu);
  else
    repair_intensities.SetLink(item.node, item.node2, mu);
  Recalculate();
}

void AvailabilityTab::combo_time_unitChange(TObject*) {
  FillTexts();
}

void AvailabilityTab::btnSimulateAvailabilityClick(TObject*) {
  const double lifetimes = StrToFloat(edit_availability_horizon->text());
  const int runs = StrToInt(edit_availability_runs->text());
  if (!(lifetimes > 0) || !std::isfinite(lifetimes))
    throw Exception(QStringLiteral("Горизонт моделирования должен быть положительным числом"));
  if (runs < 2 || runs > 1000000)
    throw Exception(QStringLiteral("Число реплик должно быть от 2 до 1000000"));
  const int n = diagram_.element_count();
  double mean_lambda = 0;
  for (const FailureItem& e : diagram_.elements()) mean_lambda += e.rate / std::max(n, 1);
  AvailabilitySimulationSettings s;
  s.horizon = mean_lambda > 0 ? lifetimes / mean_lambda : figures_.settle_time * 2;
  if (!(s.horizon > 0) || !std::isfinite(s.horizon)) s.horizon = 1;
  s.warm_up = std::min(figures_.settle_time, s.horizon / 2);
  s.runs = runs;
  s.seed = TimeSeconds();
  s.probe_times = figures_.t;
  {
    AnalysisProgress progress(this);
    SimulateAvailability(diagram_, mu_.data(), s, progress.keep_going(), simulation_);
  }
  has_simulation_ = true;
  simulation_horizon_ = s.horizon;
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

QString AvailabilityTab::Report(QChar separator) const {
  QString text;
  auto line = [&](std::initializer_list<QString> fields) {
    text += QStringList(fields).join(separator) + QLatin1Char('\n');
  };
  const AvailabilityFigures& f = figures_;
  line({QStringLiteral("Узел начала"), IntToStr(start_)});
  line({QStringLiteral("Узел конца"), IntToStr(end_)});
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
    const int e = repair_table->item(row, 0)->data(Qt::UserRole).toInt();
    line({ElementName(diagram_.elements()[e]), Full(diagram_.elements()[e].rate), Full(mu_[e]),
          Full(f.up[e]), Full(f.gain[e])});
  }
  text += QLatin1Char('\n');
  QStringList header{QStringLiteral("Время t"), QStringLiteral("A(t)"),
                     QStringLiteral("Средняя готовность на [0, t]")};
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
  QApplication::clipboard()->setText(Report(QLatin1Char('\t')));
}

void AvailabilityTab::btnSaveAvailabilityClick(TObject*) {
  const QString path =
      AskFileToSave(this, QStringLiteral("Сохранить готовность"),
                    QStringLiteral("Таблицы CSV (*.csv);;График PNG (*.png);;График PDF (*.pdf)"));
  if (path.isEmpty()) return;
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
      written = file.write(bytes) == bytes.size() && file.flush();
    }
  } else {
    throw EFileWrite(path, QStringLiteral(": тип файла задаётся расширением .csv, .png или .pdf"));
  }
  if (!written) throw EFileWrite(path);
}

void AddAvailabilityTab(Tform_analysis& window, const AnalysisInput& input) {
  window.analysis_tabs->addTab(new AvailabilityTab(input, window.analysis_tabs),
                               QStringLiteral("Готовность"));
}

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
  if (node2 < 0)
    repair_intensities.SetNode(node, mu);
  else
    repair_intensities.SetLink(node, node2, mu);
}
