/*
 * Calculates the figures of every pair of different nodes for one time t* and shows them as a heat
 * map, a table and summary fields. SetNetwork stores the input and marks the tab stale; the
 * calculation runs at once if the tab is visible, otherwise when it is next shown. Calculate fills
 * pairs_, which the map only points to, so Clear detaches the map before the data is overwritten.
 * The report and the picture are made from the same data and the same painting code as the screen.
 */
#include "ui/pairs_tab.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <cmath>

#include "platform/convert.h"
#include "platform/events.h"
#include "ui/analysis_progress.h"

namespace {

constexpr int kLegendWidth = 18;

// Red at 0 through yellow to green at 1.
QColor Shade(double r) {
  // The hue runs over a third of the colour circle: 0 is red, 0.5 gives 1/6, which is yellow, and
  // 1 gives 1/3, which is green. Values outside the range take the end colours.
  const double x = std::clamp(r, 0.0, 1.0);
  return QColor::fromHsvF(static_cast<float>(x / 3), 0.75f, 0.95f);
}

// From 0 to 1 the text has one digit, the separator and three decimals, so paintEvent can measure
// Label(0.5) to choose the font for all cells.
QString Label(double r) {
  return FloatToStrF(r, TFloatFormat::ffFixed, 15, 3);
}

// For the report: 17 significant digits are enough to tell any two doubles apart, where PairNumber
// gives the shorter form for the screen.
QString Full(double value) {
  if (std::isinf(value)) return QStringLiteral("∞");
  return FloatToStrF(value, TFloatFormat::ffGeneral, 17, 0);
}

TStaticText* Field(QWidget* parent, const char* name, const QString& accessible) {
  auto* field = new TStaticText(parent);
  field->setObjectName(QString::fromLatin1(name));
  field->setAccessibleName(accessible);
  field->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return field;
}

}  // namespace

// Infinity is handled here, before the number formatting sees it.
QString PairNumber(double value) {
  if (std::isinf(value)) return QStringLiteral("∞");
  return FloatToStr(value);
}

// Needs a finished calculation, since both weakest indices are used to look up the pair.
QString WeakestPairText(const AllPairs& pairs) {
  const PairFigures& weak = pairs.pair[pairs.weakest_start][pairs.weakest_end];
  return QStringLiteral("%1 → %2: вероятность %3, среднее время %4")
      .arg(pairs.weakest_start)
      .arg(pairs.weakest_end)
      .arg(PairNumber(weak.r_at), PairNumber(weak.mttf));
}

PairsHeatMap::PairsHeatMap(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pairs_view"));
  setAccessibleName(QStringLiteral("Карта вероятностей связи всех пар"));
  setMinimumSize(360, 280);
  setMouseTracking(true);
}

// The map does not own the data: it must stay alive and unchanged in place until another pointer
// is set. Null draws an empty grid.
void PairsHeatMap::SetPairs(const AllPairs* pairs) {
  pairs_ = pairs;
  update();
}

// The single source of the geometry for both painting and hit testing. Space is reserved for the
// axis captions, the node numbers and the legend, and the rest becomes a square. Integer division
// makes the grid an exact multiple of the cell, so dividing its width by kNodeCount gives the cell
// back without a remainder; leftover pixels stay blank.
QRect PairsHeatMap::Grid() const {
  const int text = fontMetrics().height();
  const int left = 2 * text + fontMetrics().horizontalAdvance(QStringLiteral("99"));
  const int top = 2 * text + 4;
  const int right = kLegendWidth + fontMetrics().horizontalAdvance(QStringLiteral("0,00")) + 24;
  const int side = std::max(10, std::min(width() - left - right, height() - top - 8));
  const int cell = side / kNodeCount;
  return {left, top, cell * kNodeCount, cell * kNodeCount};
}

// Rows are start nodes and columns are end nodes, as in paintEvent. The outputs are left untouched
// when the point is outside the grid.
bool PairsHeatMap::CellAt(QPoint point, int& start, int& end) const {
  const QRect grid = Grid();
  if (!grid.contains(point)) return false;
  const int cell = grid.width() / kNodeCount;
  start = (point.y() - grid.top()) / cell;
  end = (point.x() - grid.left()) / cell;
  return start < kNodeCount && end < kNodeCount;
}

QString PairsHeatMap::CellText(int start, int end) const {
  if (start == end) return QStringLiteral("Узел %1 с самим собой не считается").arg(start);
  // An empty text makes QToolTip::showText hide the tip, so nothing appears before a calculation.
  if (!pairs_) return QString();
  const PairFigures& f = pairs_->pair[start][end];
  return QStringLiteral(
             "Узлы %1 → %2\nВероятность связи в момент t*: %3\n"
             "Среднее время до разрыва: %4\nЭлементов: %5")
      .arg(start)
      .arg(end)
      .arg(PairNumber(f.r_at), PairNumber(f.mttf))
      .arg(f.element_count);
}

bool PairsHeatMap::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    int start = 0;
    int end = 0;
    if (CellAt(help->pos(), start, end))
      QToolTip::showText(help->globalPos(), CellText(start, end), this);
    else
      QToolTip::hideText();
    // The event is finished here either way; the base class would handle it with the widget's own
    // tooltip.
    return true;
  }
  return QWidget::event(event);
}

void PairsHeatMap::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().base());
  const QRect grid = Grid();
  const int cell = grid.width() / kNodeCount;
  const int text = fontMetrics().height();
  p.setPen(palette().text().color());
  p.drawText(QRect(grid.left(), 0, grid.width(), text), Qt::AlignCenter,
             QStringLiteral("Узел конца"));
  // Moves the origin to the middle of the left edge and turns it, so the caption reads upwards.
  // The rectangle is centred on the new origin and takes the grid's height as its width. The
  // restore matters because all later drawing uses widget coordinates.
  p.save();
  p.translate(text / 2 + 2, grid.center().y());
  p.rotate(-90);
  p.drawText(QRect(-grid.height() / 2, -text / 2, grid.height(), text), Qt::AlignCenter,
             QStringLiteral("Узел начала"));
  p.restore();
  QFont small = font();
  // The largest size up to the window's at which a label fits its cell.
  while (small.pointSizeF() > 6 && QFontMetrics(small).horizontalAdvance(Label(0.5)) > cell - 6)
    small.setPointSizeF(small.pointSizeF() - 0.5);
  for (int n = 0; n < kNodeCount; ++n) {
    p.setFont(font());
    p.drawText(QRect(grid.left() + n * cell, text + 2, cell, text), Qt::AlignCenter,
               QString::number(n));
    p.drawText(QRect(text + 4, grid.top() + n * cell, grid.left() - text - 8, cell),
               Qt::AlignRight | Qt::AlignVCenter, QString::number(n));
  }
  p.setFont(small);
  for (int s = 0; s < kNodeCount; ++s)
    for (int e = 0; e < kNodeCount; ++e) {
      const QRect box(grid.left() + e * cell, grid.top() + s * cell, cell, cell);
      // The diagonal has no figures, and without data no cell has; these get the window colour and
      // no label.
      if (s == e || !pairs_) {
        p.fillRect(box, palette().window());
      } else {
        const double r = pairs_->pair[s][e].r_at;
        p.fillRect(box, Shade(r));
        p.setPen(Qt::black);
        p.drawText(box, Qt::AlignCenter, Label(r));
      }
      p.setPen(palette().mid().color());
      // drawRect with a one-pixel pen covers one pixel more than the rectangle's size, so it is
      // shrunk to stay inside its cell.
      p.drawRect(box.adjusted(0, 0, -1, -1));
    }
  // The legend: the colour scale from 0 to 1.
  p.setFont(font());
  const QRect legend(grid.right() + 16, grid.top(), kLegendWidth, grid.height());
  // y counts up from the bottom, so red is at the foot and green at the top. The max avoids a
  // division by zero when the legend is one pixel high.
  for (int y = 0; y < legend.height(); ++y)
    p.fillRect(legend.left(), legend.bottom() - y, legend.width(), 1,
               Shade(static_cast<double>(y) / std::max(1, legend.height() - 1)));
  p.setPen(palette().text().color());
  p.drawRect(legend.adjusted(0, 0, -1, -1));
  for (double v : {0.0, 0.5, 1.0}) {
    // The same scale as the strip: with a height of 201, the mark for 0.5 lies 100 pixels above
    // the bottom, and its text is centred on that row.
    const int y = legend.bottom() - static_cast<int>(v * (legend.height() - 1));
    p.drawText(QRect(legend.right() + 4, y - text / 2, 60, text), Qt::AlignLeft | Qt::AlignVCenter,
               FloatToStrF(v, TFloatFormat::ffFixed, 15, 1));
  }
}

PairsTab::PairsTab(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pairs_tab"));
  auto* layout = new QVBoxLayout(this);
  auto* figures = new QFormLayout;
  edit_pairs_time = new QLineEdit(QStringLiteral("1000"), this);
  edit_pairs_time->setObjectName(QStringLiteral("edit_pairs_time"));
  edit_pairs_time->setAccessibleName(QStringLiteral("Время t* для всех пар"));
  text_pairs_mean_r =
      Field(this, "text_pairs_mean_r", QStringLiteral("Средняя вероятность связи пар"));
  text_pairs_mean_mttf =
      Field(this, "text_pairs_mean_mttf", QStringLiteral("Среднее время до разрыва пар"));
  text_pairs_weakest = Field(this, "text_pairs_weakest", QStringLiteral("Самая слабая пара"));
  figures->addRow(QStringLiteral("Время t*:"), edit_pairs_time);
  figures->addRow(QStringLiteral("Средняя по всем парам вероятность связи в момент t*:"),
                  text_pairs_mean_r);
  figures->addRow(QStringLiteral("Среднее по всем парам время до разрыва:"), text_pairs_mean_mttf);
  figures->addRow(QStringLiteral("Самая слабая пара:"), text_pairs_weakest);
  layout->addLayout(figures);
  // editingFinished comes on Enter or when the field loses the focus, so a half-typed number does
  // not start a calculation.
  Bind(edit_pairs_time, &QLineEdit::editingFinished, this, &PairsTab::edit_pairs_timeChange);

  auto* row = new QHBoxLayout;
  pairs_view = new PairsHeatMap(this);
  pairs_table = new QTableWidget(0, 4, this);
  pairs_table->setObjectName(QStringLiteral("pairs_table"));
  pairs_table->setAccessibleName(QStringLiteral("Все пары узлов"));
  pairs_table->setHorizontalHeaderLabels({QStringLiteral("Пара"), QStringLiteral("Элементов"),
                                          QStringLiteral("Вероятность в момент t*"),
                                          QStringLiteral("Среднее время до разрыва")});
  pairs_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  pairs_table->verticalHeader()->setVisible(false);
  pairs_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  pairs_table->horizontalHeader()->setStretchLastSection(true);
  row->addWidget(pairs_view, 0);
  row->addWidget(pairs_table, 1);
  layout->addLayout(row, 1);
}

// A default time that is zero, negative, infinite or NaN leaves the typed one in place. Setting
// the text from code does not emit editingFinished, so the calculation is not started twice.
void PairsTab::SetNetwork(const AnalysisInput& input, double default_time) {
  input_ = input;
  if (std::isfinite(default_time) && default_time > 0)
    edit_pairs_time->setText(FloatToStr(default_time));
  Clear();
  // A hidden tab only stays stale, which saves the work until showEvent asks for it.
  if (isVisible()) HandleEvent([this] { Calculate(); });
}

// Resetting calculated_ makes Report return an empty text, so old figures cannot be exported for a
// new network.
void PairsTab::Clear() {
  calculated_ = false;
  stale_ = true;
  pairs_view->SetPairs(nullptr);
  pairs_table->setRowCount(0);
  text_pairs_mean_r->clear();
  text_pairs_mean_mttf->clear();
  text_pairs_weakest->clear();
}

// The timer is bound to this object, so a pending call is dropped if the tab is destroyed first.
void PairsTab::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // After the tab is painted: the progress window may come up over it.
  if (stale_) QTimer::singleShot(0, this, [this] { HandleEvent([this] { Calculate(); }); });
}

void PairsTab::edit_pairs_timeChange(QObject*) {
  Calculate();
}

void PairsTab::Calculate() {
  Clear();
  stale_ = false;  // a failure is shown once, not again at the next showing
  // Read after clearing: a text that does not convert leaves the tab empty instead of showing
  // figures for another time.
  const double at = StrToFloat(edit_pairs_time->text());
  {
    // Lives only inside this block, so the progress display is gone before the results are filled
    // in.
    AnalysisProgress progress(this);
    try {
      AnalyseAllPairs(input_, at, progress.keep_going(), pairs_);
    } catch (const ECalculationCancelled&) {
      // A cancelled run is tried again at the next showing, unlike a failed one. pairs_ may be
      // partly filled, but the map is detached and calculated_ is still false, so it is not shown.
      stale_ = true;
      text_pairs_mean_r->setText(QStringLiteral("Расчёт прерван"));
      return;
    }
  }
  calculated_ = true;
  text_pairs_mean_r->setText(PairNumber(pairs_.mean_r_at));
  text_pairs_mean_mttf->setText(PairNumber(pairs_.mean_mttf));
  text_pairs_weakest->setText(WeakestPairText(pairs_));
  pairs_view->SetPairs(&pairs_);
  int rows = 0;
  for (int s = 0; s < kNodeCount; ++s)
    for (int e = 0; e < kNodeCount; ++e) {
      // In a symmetric network both directions have the same figures, so only the one with the
      // smaller start is listed: 2 and 8 appear once, as "2 ↔ 8".
      if (s == e || (pairs_.symmetric && e < s)) continue;
      const PairFigures& f = pairs_.pair[s][e];
      // The row must exist before setItem, which ignores positions outside the table. The table
      // takes ownership of the items.
      pairs_table->setRowCount(rows + 1);
      const QString cells[] = {
          QStringLiteral("%1 %2 %3").arg(s).arg(pairs_.symmetric ? "↔" : "→").arg(e),
          IntToStr(f.element_count), PairNumber(f.r_at), PairNumber(f.mttf)};
      for (int c = 0; c < 4; ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        pairs_table->setItem(rows, c, item);
      }
      ++rows;
    }
}

// Empty until a calculation has succeeded. Uses pairs_.at, the time that was calculated, not the
// text now in the field.
QString PairsTab::Report(QChar separator) const {
  if (!calculated_) return QString();
  QString text;
  auto line = [&](const QStringList& fields) { text += fields.join(separator) + '\n'; };
  line({QStringLiteral("Все пары: время t*"), Full(pairs_.at)});
  line({QStringLiteral("Средняя вероятность связи в момент t*"), Full(pairs_.mean_r_at)});
  line({QStringLiteral("Среднее время до разрыва"), Full(pairs_.mean_mttf)});
  line({QStringLiteral("Самая слабая пара"),
        QStringLiteral("%1-%2").arg(pairs_.weakest_start).arg(pairs_.weakest_end)});
  line({QStringLiteral("Начало"), QStringLiteral("Конец"), QStringLiteral("Элементов"),
        QStringLiteral("Вероятность в момент t*"), QStringLiteral("Среднее время до разрыва")});
  // Unlike the table, this lists both directions even when the network is symmetric, so the start
  // and end columns are complete.
  for (int s = 0; s < kNodeCount; ++s)
    for (int e = 0; e < kNodeCount; ++e) {
      if (s == e) continue;
      const PairFigures& f = pairs_.pair[s][e];
      line({IntToStr(s), IntToStr(e), IntToStr(f.element_count), Full(f.r_at), Full(f.mttf)});
    }
  return text;
}

bool PairsTab::SavePicture(const QString& path, bool pdf) const {
  if (!pdf) {
    // Twice the pixels with a device ratio of 2 keeps the logical size, so the layout matches the
    // screen: a view of 360 by 280 gives a picture of 720 by 560.
    QPixmap image(pairs_view->size() * 2);
    image.setDevicePixelRatio(2);
    pairs_view->render(&image);
    return image.save(path, "PNG");
  }
  QPdfWriter writer(path);
  // At 72 dots per inch one dot is one point. With the page as large as the view in points and no
  // margins, the widget's coordinates fill the page exactly.
  writer.setResolution(72);
  writer.setPageSize(QPageSize(pairs_view->size(), QPageSize::Point));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter painter;
  // Fails when the file cannot be opened for writing.
  if (!painter.begin(&writer)) return false;
  pairs_view->render(&painter);
  return painter.end();
}
