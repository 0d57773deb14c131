/*
 * Draws bar and line series with a mark per point on top of QCustomPlot. A series keeps its points
 * in true values and hands QCustomPlot coordinates scaled by the axes, so when an axis changes its
 * scale the series send their points again. Invalidate queues a repaint; when that runs,
 * beforeReplot leads to Prepare, which works from the axis ranges, and afterLayout leads to
 * Arrange, which needs final pixel positions. Points, mark texts and mark arrows are matched by
 * index, in ascending x.
 */
#include "platform/chart.h"

#include <QHelpEvent>
#include <QToolTip>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/convert.h"
#include "platform/errors.h"

QColor ToQColor(TColor color) {
  return QColor(static_cast<int>(color & 0xffu), static_cast<int>(color >> 8 & 0xffu),
                static_cast<int>(color >> 16 & 0xffu));
}

namespace {

// 0.6000000000000001 and the like, from multiples of a step, back to 0.6.
double RoundTo15Digits(double value) {
  char buf[64];
  // One digit before the point and 14 after it make the 15.
  const auto written =
      std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
  double rounded = value;
  std::from_chars(buf, written.ptr, rounded);
  return rounded;
}

// value * 10^decade from its 15 digits, correctly rounded: no intermediate product
// leaves the doubles or loses digits among the subnormals.
double TimesPowerOfTen(double value, int decade) {
  if (value == 0 || decade == 0) return value;
  char buf[64];
  const auto written =
      std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
  // The exponent is rewritten inside the text: 2.5 with decade -301 is written
  // 2.50000000000000e+00, its power 0 becomes -301, and the text reads back as 2.5e-301.
  char* e = std::find(buf, written.ptr, 'e');
  // from_chars accepts no leading plus, which to_chars writes for powers of zero and up.
  const char* digits = e + 1 + (e[1] == '+');
  int power = 0;
  std::from_chars(digits, written.ptr, power);
  const auto end = std::to_chars(e + 1, buf + sizeof buf, power + decade);
  double result = value;
  std::from_chars(buf, end.ptr, result);
  return result;
}

}  // namespace

// Ticks every `increment` (or where QCustomPlot finds them readable), labelled with
// the axis' value format. A scaled axis chooses its ticks among the true values
// brought near 1 by a power of ten, and labels them with the true values, so that a
// narrow range still reads "0", "2.5E-301", "5E-301", ...
class TAxisTicker : public QCPAxisTicker {
 public:
  double increment = 0.0;
  QString format = QStringLiteral("#,##0.###");
  int exponent = 0;  // the axis' scale: a tick at t stands for the value t * 2^-exponent
  int decade = 0;    // on a scaled axis, the power of ten of its width

 protected:
  double getTickStep(const QCPRange& range) override {
    if (exponent == 0) return increment > 0.0 ? increment : QCPAxisTicker::getTickStep(range);
    // The increment is given in true values, so it is brought near 1 like the range; Key then
    // turns the step into the axis' coordinates.
    const double step = increment > 0.0 ? TimesPowerOfTen(increment, -decade)
                                        : QCPAxisTicker::getTickStep(Near1(range));
    return Key(step);
  }
  QVector<double> createTickVector(double step, const QCPRange& range) override {
    if (exponent == 0) {
      QVector<double> ticks = QCPAxisTicker::createTickVector(step, range);
      // Multiples of the step carry binary rounding errors that would show up in labels and tick
      // positions.
      for (double& tick : ticks) tick = RoundTo15Digits(tick);
      return ticks;
    }
    QVector<double> ticks = QCPAxisTicker::createTickVector(Near1(step), Near1(range));
    // Rounding has to happen near 1, before Key: after the scaling by a power of two, 15 decimal
    // digits of the key no longer match a round true value.
    for (double& tick : ticks) tick = Key(RoundTo15Digits(tick));
    return ticks;
  }
  QString getTickLabel(double tick, const QLocale&, QChar, int) override {
    // ldexp takes the power of two off again exactly, and the picture is not used here: its few
    // decimals would show such tiny values as 0.
    return exponent == 0 ? FormatFloat(format, tick) : FloatToStr(std::ldexp(tick, -exponent));
  }

 private:
  // A key as its true value times 10^-decade, and back.
  double Near1(double key) const { return TimesPowerOfTen(std::ldexp(key, -exponent), -decade); }
  double Key(double near1) const { return std::ldexp(TimesPowerOfTen(near1, decade), exponent); }
  QCPRange Near1(const QCPRange& range) const {
    QCPRange value;
    value.lower = Near1(range.lower);
    value.upper = Near1(range.upper);
    return value;
  }
};

// --- series ---

TChartSeries::TChartSeries(TChart* chart, QCPAbstractPlottable* plottable)
    : chart_(chart), plottable_(plottable) {}

void TChartSeries::Clear() {
  points_.clear();
  SetData({}, {});
  RemoveMarks();
  chart_->Invalidate();
}

int TChartSeries::AddXY(double x, double y, const QString& label, TColor color) {
  // upper_bound finds the first point with a larger x, which puts a new point behind those with an
  // equal x.
  const auto at = std::upper_bound(points_.begin(), points_.end(), x,
                                   [](double v, const TChartPoint& p) { return v < p.x; });
  const bool appended = at == points_.end();
  const int index = static_cast<int>(at - points_.begin());
  points_.insert(at, TChartPoint{x, y, label, color});
  // A point at the end can be added to what QCustomPlot already holds. One inserted earlier has
  // the whole set sent again, in order.
  if (appended)
    AppendData(Key(x), Value(y));
  else
    SyncData();
  // Called after the point is stored, because AddMark reads it back by its index.
  if (marks_.Visible) AddMark(index);
  chart_->Invalidate();
  return index;
}

TColor TChartSeries::ValueColor(int index) const {
  const TColor color = points_.at(Index(index)).color;
  return color == clTeeColor ? color_ : color;
}

QString TChartSeries::MarkText(int index) const {
  const TChartPoint& point = points_.at(Index(index));
  return point.label.isEmpty() ? FormatFloat(value_format_, point.y) : point.label;
}

void TChartSeries::SetTitle(const QString& title) {
  title_ = title;
  plottable_->setName(title);
}

void TChartSeries::SetSeriesColor(TColor color) {
  color_ = color;
  ApplyColor();
  chart_->Invalidate();
}

void TChartSeries::SetShowInLegend(bool show) {
  if (show)
    plottable_->addToLegend();
  else
    plottable_->removeFromLegend();
}

void TChartSeries::SetValueFormat(const QString& format) {
  value_format_ = format;
  // mark_texts_ is empty while marks are hidden, so the loop then does nothing.
  for (int i = 0; i < static_cast<int>(mark_texts_.size()); ++i)
    mark_texts_[Index(i)]->setText(MarkText(i));
  chart_->Invalidate();
}

void TChartSeries::SetMarks(const TSeriesMarks& marks) {
  marks_ = marks;
  // The look is applied only when a mark is created, so existing marks are removed and built anew.
  RemoveMarks();
  if (marks_.Visible)
    for (int i = 0; i < Count(); ++i) AddMark(i);
  chart_->Invalidate();
}

void TChartSeries::SyncData() {
  QVector<double> keys, values;
  keys.reserve(Count());
  values.reserve(Count());
  for (const TChartPoint& p : points_) {
    keys.push_back(Key(p.x));
    values.push_back(Value(p.y));
  }
  SetData(keys, values);
}

// The arrow rises ArrowLength pixels from the point; the text box sits on its top.
void TChartSeries::AddMark(int index) {
  const TChartPoint& point = points_.at(Index(index));
  auto* arrow = new QCPItemLine(chart_);
  arrow->setClipToAxisRect(false);
  arrow->setPen(QPen(Qt::white));
  // The end is fixed to the point in plot coordinates, while the start is a pixel offset from it
  // and the text hangs on the start. Moving the end therefore moves the whole mark.
  arrow->end->setCoords(Key(point.x), Value(point.y));
  arrow->start->setType(QCPItemPosition::ptAbsolute);
  arrow->start->setParentAnchor(arrow->end);
  // Pixel y grows downwards, hence the minus sign to go up.
  arrow->start->setCoords(0, -marks_.ArrowLength);

  auto* text = new QCPItemText(chart_);
  text->setClipToAxisRect(false);
  text->position->setType(QCPItemPosition::ptAbsolute);
  text->position->setParentAnchor(arrow->start);
  text->position->setCoords(0, 0);
  text->setPositionAlignment(Qt::AlignHCenter | Qt::AlignBottom);
  text->setText(MarkText(index));
  text->setFont(marks_.Font);
  text->setColor(ToQColor(marks_.FontColor));
  text->setBrush(QBrush(ToQColor(marks_.BackColor)));
  text->setPen(marks_.Frame ? QPen(Qt::black) : QPen(Qt::NoPen));
  text->setPadding(QMargins(2, 1, 2, 1));

  // Inserting at the point's index shifts the later marks along with the later points, keeping the
  // three vectors parallel.
  mark_arrows_.insert(mark_arrows_.begin() + index, arrow);
  mark_texts_.insert(mark_texts_.begin() + index, text);
}

void TChartSeries::RemoveMarks() {
  // The chart owns the items and removeItem deletes them, so the pointers must be dropped from the
  // vectors straight after.
  for (QCPItemText* text : mark_texts_) chart_->removeItem(text);
  for (QCPItemLine* arrow : mark_arrows_) chart_->removeItem(arrow);
  mark_texts_.clear();
  mark_arrows_.clear();
}

void TChartSeries::Prepare() {
  // No mark for a point outside the bottom axis' range.
  const QCPRange shown = chart_->xAxis->range();
  for (std::size_t i = 0; i < mark_texts_.size(); ++i) {
    // The range is in scaled coordinates, so x has to go through Key before the comparison. This
    // also shows again the marks that HideOverlappingMarks hid in the last paint.
    const bool visible = shown.contains(Key(points_[i].x));
    mark_texts_[i]->setVisible(visible);
    mark_arrows_[i]->setVisible(visible);
  }
}

double TChartSeries::Key(double x) const {
  return chart_->BottomAxis()->ToKey(x);
}

double TChartSeries::Value(double y) const {
  return chart_->LeftAxis()->ToKey(y);
}

void TChartSeries::Rescale() {
  // points_ still holds the true values, so sending them again through Key and Value applies the
  // new scale without adding up errors.
  SyncData();
  for (std::size_t i = 0; i < mark_arrows_.size(); ++i)
    mark_arrows_[i]->end->setCoords(Key(points_[i].x), Value(points_[i].y));
}

namespace {

QRectF MarkBox(const QCPItemText* text) {
  return QRectF(text->topLeft->pixelPosition(), text->bottomRight->pixelPosition()).normalized();
}

}  // namespace

// A mark takes its text box and the column below it down to its point, where its
// arrow runs.
void TChartSeries::HideOverlappingMarks() {
  std::vector<QRectF> kept;
  for (std::size_t i = 0; i < mark_texts_.size(); ++i) {
    QCPItemText* text = mark_texts_[i];
    // A mark already hidden by Prepare takes no room and must not be shown again here.
    if (!text->visible()) continue;
    const QRectF box = MarkBox(text);
    const QRectF arrow =
        QRectF(mark_arrows_[i]->start->pixelPosition(), mark_arrows_[i]->end->pixelPosition())
            .normalized();
    // One pixel is added on every side so that marks which merely touch count as overlapping.
    const QRectF taken = box.united(arrow).adjusted(-1, -1, 1, 1);
    const bool overlaps = std::any_of(kept.begin(), kept.end(), [&taken](const QRectF& other) {
      return taken.intersects(other);
    });
    text->setVisible(!overlaps);
    mark_arrows_[i]->setVisible(!overlaps);
    // Only marks that stay visible block later ones. If the second of three overlaps the first,
    // the third is tested against the first alone.
    if (!overlaps) kept.push_back(taken);
  }
}

// --- bars ---

TBarSeries::TBarSeries(TChart* chart)
    : TChartSeries(chart, new QCPBars(chart->xAxis, chart->yAxis)) {
  // The width is in axis coordinates, so the bars grow and shrink with the plot.
  Bars()->setWidthType(QCPBars::wtPlotCoords);
  Bars()->setPen(QPen(Qt::black));
  ApplyColor();
}

void TBarSeries::SetGradient(bool on) {
  gradient_ = on;
  ApplyColor();
  Chart()->Invalidate();
}

// The room per point is the axis' length shared out over the points.
void TBarSeries::Prepare() {
  // The base call settles which marks are in range; the bar width follows. With a range of 0 to
  // 10, 5 points and 70 per cent it is 10 / 5 * 70 / 100 = 1.4. Without points the division is
  // skipped.
  TChartSeries::Prepare();
  if (Count() > 0)
    Bars()->setWidth(Bars()->keyAxis()->range().size() / Count() * width_percent_ / 100.0);
}

void TBarSeries::Arrange() {
  const QCPAxis* keys = Bars()->keyAxis();
  // The distance on screen between coordinate 0 and the width gives the bar's size in pixels; abs
  // covers a reversed axis.
  const double pixels = std::abs(keys->coordToPixel(Bars()->width()) - keys->coordToPixel(0));
  Bars()->setPen(pixels < kMinOutlinedBarPixels ? QPen(Qt::NoPen) : QPen(Qt::black));
  HideOverlappingMarks();
}

QString TBarSeries::ToolTipAt(const QPointF& pixel) const {
  if (!tooltip_) return QString();
  const QCPAxis* keys = Bars()->keyAxis();
  const QCPAxis* values = Bars()->valueAxis();
  const double half = std::abs(keys->coordToPixel(Bars()->width()) - keys->coordToPixel(0)) / 2;
  const QSharedPointer<QCPBarsDataContainer> data = Bars()->data();
  // Index i means the same point in the drawn data, the marks and the points, all being in x
  // order.
  for (int i = 0; i < Count() && i < data->size(); ++i) {
    const QCPBarsData& point = *data->at(i);  // as drawn, the axes' scales applied
    const double x = keys->coordToPixel(point.key);
    const QRectF bar(QPointF(x - half, values->coordToPixel(point.value)),
                     QPointF(x + half, values->coordToPixel(0)));
    // No mark item exists while marks are hidden, so the bar alone is tested then.
    const QCPItemText* mark = i < static_cast<int>(MarkItems().size())
                                  ? MarkItems()[static_cast<std::size_t>(i)]
                                  : nullptr;
    // A bar above zero has its value at a smaller pixel y than its base and one below zero the
    // reverse; normalized makes both a proper rectangle.
    if (bar.normalized().contains(pixel) ||
        (mark && mark->visible() && MarkBox(mark).contains(pixel)))
      return tooltip_(i);
  }
  return QString();
}

void TBarSeries::SetData(const QVector<double>& keys, const QVector<double>& values) {
  // The last argument promises sorted keys. It holds because points_ ascends in x and scaling by a
  // positive power of two keeps the order.
  Bars()->setData(keys, values, true);
}

void TBarSeries::AppendData(double x, double y) {
  Bars()->addData(x, y);
}

void TBarSeries::ApplyColor() {
  const QColor color = ToQColor(SeriesColor());
  if (!gradient_) {
    Bars()->setBrush(QBrush(color));
    return;
  }
  QLinearGradient fill(0, 0, 0, 1);
  // ObjectMode maps 0 to 1 onto the shape being filled, so each bar runs through the whole
  // gradient whatever its height.
  fill.setCoordinateMode(QGradient::ObjectMode);
  fill.setColorAt(0, color.lighter(170));
  fill.setColorAt(1, color);
  Bars()->setBrush(QBrush(fill));
}

// --- line ---

TLineSeries::TLineSeries(TChart* chart)
    : TChartSeries(chart, new QCPGraph(chart->xAxis, chart->yAxis)) {
  Graph()->setLineStyle(QCPGraph::lsLine);
  Graph()->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssNone));
}

void TLineSeries::SetLinePen(TColor color, int width) {
  Graph()->setPen(QPen(ToQColor(color), width));
  Chart()->Invalidate();
}

void TLineSeries::SetData(const QVector<double>& keys, const QVector<double>& values) {
  Graph()->setData(keys, values, true);
}

void TLineSeries::AppendData(double x, double y) {
  Graph()->addData(x, y);
}

// --- axes ---

TChartAxis::TChartAxis(TChart* chart, QCPAxis* axis)
    : chart_(chart), axis_(axis), ticker_(new TAxisTicker) {
  // The axis and this object share the ticker, so later changes to its fields reach the axis
  // without setting it again.
  axis_->setTicker(ticker_);
  axis_->setRange(minimum_, maximum_);
}

void TChartAxis::SetMaximum(double value) {
  // The check is against the current minimum, so moving both ends below it takes SetMinMax.
  if (value < minimum_) throw Exception(QStringLiteral("Axis Maximum Value must be >= Minimum"));
  maximum_ = value;
  Apply();
}

void TChartAxis::SetMinMax(double minimum, double maximum) {
  minimum_ = minimum;
  maximum_ = maximum;
  Apply();
}

void TChartAxis::SetIncrement(double increment) {
  ticker_->increment = increment;
  Apply();
}

void TChartAxis::SetValueFormat(const QString& format) {
  ticker_->format = format;
  Apply();
}

void TChartAxis::SetTitle(const QString& title) {
  axis_->setLabel(title);
  Apply();
}

void TChartAxis::SetVisible(bool visible) {
  axis_->setVisible(visible);
  Apply();
}

void TChartAxis::SetAxisPen(TColor color, int width) {
  axis_->setBasePen(QPen(ToQColor(color), width));
  Apply();
}

// A range of zero width leaves QCustomPlot's range as it was; Maximum() still
// gives the value set. One narrower than QCustomPlot holds (a maximum near 1e-281)
// is drawn scaled by a power of two, exactly, to a width of 1 to 2; ldexp applies
// it in one step, so a width below 2^-1023 (a scale of 2^1024 and more) stays finite.
void TChartAxis::Apply() {
  const double width = maximum_ - minimum_;
  // Example: from 0 to 5e-301, ilogb gives -998, so the exponent is 998 and the scaled width about
  // 1.34. A range wide enough for QCustomPlot keeps exponent 0, under which ldexp changes nothing.
  const int exponent = width > 0 && width <= QCPRange::minRange ? -std::ilogb(width) : 0;
  axis_->setRange(std::ldexp(minimum_, exponent), std::ldexp(maximum_, exponent));
  ticker_->exponent = exponent;
  // For that range log10 is about -300.3 and the decade -301, so the ticker chooses its ticks
  // between 0 and 5.
  ticker_->decade = exponent == 0 ? 0 : static_cast<int>(std::floor(std::log10(width)));
  if (exponent != exponent_) {
    // Stored before the loop, because Rescale reads the new exponent through ToKey. Without the
    // loop the points would stay drawn at the old scale.
    exponent_ = exponent;
    for (int i = 0; i < chart_->SeriesCount(); ++i) chart_->Series(i)->Rescale();
  }
  chart_->Invalidate();
}

// --- chart ---

TChart::TChart(QWidget* parent)
    : QCustomPlot(parent),
      bottom_(this, xAxis),
      left_(this, yAxis),
      top_(this, xAxis2),
      right_(this, yAxis2) {
  // beforeReplot comes ahead of the layout, so margins set there count in the same paint;
  // afterLayout comes once pixel positions are final but before drawing.
  connect(this, &QCustomPlot::beforeReplot, this, &TChart::PrepareForPaint);
  connect(this, &QCustomPlot::afterLayout, this, &TChart::ArrangeAfterLayout);
}

TChart::~TChart() = default;

TChartSeries* TChart::Series(int index) const {
  if (index < 0 || index >= SeriesCount())
    throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
  return series_[static_cast<std::size_t>(index)].get();
}

void TChart::SetAllowZoom(bool allow) {
  setInteraction(QCP::iRangeZoom, allow);
}

void TChart::SetLegendVisible(bool visible) {
  legend->setVisible(visible);
  Invalidate();
}

void TChart::SetGradient(TColor top, TColor bottom) {
  QLinearGradient fill(0, 0, 0, 1);
  fill.setCoordinateMode(QGradient::ObjectMode);
  fill.setColorAt(0, ToQColor(top));
  fill.setColorAt(1, ToQColor(bottom));
  setBackground(QBrush(fill));
  Invalidate();
}

void TChart::SetBorderWidth(int width) {
  plotLayout()->setMargins(QMargins(width, width, width, width));
  Invalidate();
}

void TChart::SetTitle(const QString& title) {
  title_ = title;
  const QString shown = title.isEmpty() ? QStringLiteral(" ") : title;
  // The first title inserts a new row 0 and pushes the plot down; later titles only change the
  // text, so no rows pile up.
  if (!title_element_) {
    plotLayout()->insertRow(0);
    title_element_ = new QCPTextElement(this, shown);
    plotLayout()->addElement(0, 0, title_element_);
  } else {
    title_element_->setText(shown);
  }
  Invalidate();
}

// A chart laid out to no height yet has nothing to paint on.
void TChart::resizeEvent(QResizeEvent* event) {
  if (event->size().isEmpty()) return;
  QCustomPlot::resizeEvent(event);
}

bool TChart::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QCustomPlot::event(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  QString text;
  // The first series with a text for this pixel wins.
  for (const auto& series : series_)
    if (text.isEmpty()) text = series->ToolTipAt(help->pos());
  // Hiding the text removes a tooltip left from a bar the pointer has moved off.
  if (text.isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(help->globalPos(), text, this);
  return true;
}

void TChart::ArrangeAfterLayout() {
  for (const auto& series : series_) series->Arrange();
}

void TChart::Invalidate() {
  // A queued replot is done once however many calls come before it, so adding many points in a row
  // costs one repaint.
  replot(QCustomPlot::rpQueuedReplot);
}

// The axes' start and end positions become the plot's margins.
void TChart::PrepareForPaint() {
  // In a chart 400 wide and 200 high, a left axis starting at 10 leaves 20 pixels above and a
  // bottom axis ending at 95 leaves 20 at the right. These are minimum margins: labels that need
  // more room still get it.
  axisRect()->setMinimumMargins(QMargins(0, height() * left_.StartPosition() / 100,
                                         width() * (100 - bottom_.EndPosition()) / 100, 0));
  for (const auto& series : series_) series->Prepare();
}
