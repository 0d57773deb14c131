// The chart: a TChart over QCustomPlot holding series reached by index, with the
// operations the calculation run calls (clear, add point, the bottom axis maximum)
// and the settings of its look.
#pragma once

#include <QFont>
#include <QString>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include <qcustomplot.h>

// A colour as 0x00BBGGRR.
using TColor = quint32;
// The colour value that makes a point take its series' own colour.
constexpr TColor clTeeColor = 0x20000000;
constexpr TColor Rgb(int r, int g, int b) {
  return static_cast<TColor>(r) | static_cast<TColor>(g) << 8 | static_cast<TColor>(b) << 16;
}
constexpr TColor clAqua = Rgb(0, 255, 255);
constexpr TColor clYellow = Rgb(255, 255, 0);
constexpr TColor clWhite = Rgb(255, 255, 255);
QColor ToQColor(TColor color);

class TChart;
class TAxisTicker;

// The marks of a series: one text per point on a coloured box, joined to the
// point by a short arrow.
struct TSeriesMarks {
  bool Visible = false;
  TColor BackColor = Rgb(255, 255, 224);
  bool Frame = true;
  int ArrowLength = 8;
  QFont Font;
  TColor FontColor = Rgb(0, 0, 0);
};

struct TChartPoint {
  double x;
  double y;
  QString label;
  TColor color;
};

class TChartSeries {
 public:
  TChartSeries(TChart* chart, QCPAbstractPlottable* plottable);
  virtual ~TChartSeries() = default;
  TChartSeries(const TChartSeries&) = delete;
  TChartSeries& operator=(const TChartSeries&) = delete;

  // Removes all points and their labels.
  void Clear();
  // Stores a point with its label and colour; points are kept in ascending x,
  // a point equal in x to others going after them. Returns its index.
  int AddXY(double x, double y, const QString& label, TColor color);

  int Count() const { return static_cast<int>(points_.size()); }
  double XValue(int index) const { return points_.at(Index(index)).x; }
  double YValue(int index) const { return points_.at(Index(index)).y; }
  QString Label(int index) const { return points_.at(Index(index)).label; }
  // The point's colour, the series colour where it was added with clTeeColor.
  TColor ValueColor(int index) const;
  // What the point's mark shows: its label, or its value in ValueFormat.
  QString MarkText(int index) const;
  // The mark items of the points, in point order; empty while marks are hidden.
  const std::vector<QCPItemText*>& MarkItems() const { return mark_texts_; }

  QString Title() const { return title_; }
  void SetTitle(const QString& title);
  TColor SeriesColor() const { return color_; }
  void SetSeriesColor(TColor color);
  void SetShowInLegend(bool show);
  QString ValueFormat() const { return value_format_; }
  void SetValueFormat(const QString& format);
  const TSeriesMarks& Marks() const { return marks_; }
  void SetMarks(const TSeriesMarks& marks);

  // Brings what depends on the axes up to date; the chart calls it before painting.
  virtual void Prepare();
  // Draws the points again after an axis changed its scale.
  void Rescale();
  // Brings what depends on pixel sizes up to date, once the chart is laid out.
  virtual void Arrange() {}
  // The tooltip of what is drawn at that pixel; empty when nothing is.
  virtual QString ToolTipAt(const QPointF&) const { return QString(); }

 protected:
  TChart* Chart() const { return chart_; }
  QCPAbstractPlottable* Plottable() const { return plottable_; }
  virtual void SetData(const QVector<double>& keys, const QVector<double>& values) = 0;
  virtual void AppendData(double x, double y) = 0;
  virtual void ApplyColor() = 0;
  // Of the marks shown, hides each one that would overlap a mark kept left of it.
  void HideOverlappingMarks();

 private:
  static std::size_t Index(int index) { return static_cast<std::size_t>(index); }
  void SyncData();
  void AddMark(int index);
  void RemoveMarks();
  // Where a point lies in QCustomPlot's coordinates, the axes' scales applied.
  double Key(double x) const;
  double Value(double y) const;

  TChart* chart_;
  QCPAbstractPlottable* plottable_;
  std::vector<TChartPoint> points_;
  std::vector<QCPItemText*> mark_texts_;
  std::vector<QCPItemLine*> mark_arrows_;
  QString title_;
  TColor color_ = Rgb(255, 0, 0);
  QString value_format_ = QStringLiteral("#,##0.###");
  TSeriesMarks marks_;
};

// Bars centred on their x values, their width a share of the room per point.
class TBarSeries : public TChartSeries {
 public:
  explicit TBarSeries(TChart* chart);
  QCPBars* Bars() const { return static_cast<QCPBars*>(Plottable()); }
  int BarWidthPercent() const { return width_percent_; }
  void SetBarWidthPercent(int percent) { width_percent_ = percent; }
  // A vertical gradient in every bar, light at the top.
  void SetGradient(bool on);
  // The text shown when the pointer rests on a bar or its mark, from the bar's index.
  void SetPointToolTip(std::function<QString(int)> tooltip) { tooltip_ = std::move(tooltip); }
  void Prepare() override;
  // Bars narrower than kMinOutlinedBarPixels lose their outline; marks that would
  // overlap are left out.
  void Arrange() override;
  QString ToolTipAt(const QPointF& pixel) const override;
  static constexpr double kMinOutlinedBarPixels = 3.0;

 protected:
  void SetData(const QVector<double>& keys, const QVector<double>& values) override;
  void AppendData(double x, double y) override;
  void ApplyColor() override;

 private:
  int width_percent_ = 70;
  bool gradient_ = false;
  std::function<QString(int)> tooltip_;
};

// A line through the points in x order, without point markers.
class TLineSeries : public TChartSeries {
 public:
  explicit TLineSeries(TChart* chart);
  QCPGraph* Graph() const { return static_cast<QCPGraph*>(Plottable()); }
  void SetLinePen(TColor color, int width);

 protected:
  void SetData(const QVector<double>& keys, const QVector<double>& values) override;
  void AppendData(double x, double y) override;
  void ApplyColor() override {}
};

// A fixed-scale axis: its range stays where it is set.
class TChartAxis {
 public:
  TChartAxis(TChart* chart, QCPAxis* axis);
  double Minimum() const { return minimum_; }
  double Maximum() const { return maximum_; }
  // Refuses a value below the minimum with "Axis Maximum Value must be >= Minimum".
  void SetMaximum(double value);
  void SetMinMax(double minimum, double maximum);
  // The distance between labels; 0 lets the axis choose.
  void SetIncrement(double increment);
  // The FormatFloat picture of the labels.
  void SetValueFormat(const QString& format);
  void SetTitle(const QString& title);
  void SetVisible(bool visible);
  void SetAxisPen(TColor color, int width);
  // Where the axis starts and ends, in per cent of the chart's width or height.
  void SetStartPosition(int percent) { start_percent_ = percent; }
  void SetEndPosition(int percent) { end_percent_ = percent; }
  int StartPosition() const { return start_percent_; }
  int EndPosition() const { return end_percent_; }
  QCPAxis* Axis() const { return axis_; }
  // The factor from values to QCustomPlot's coordinates is 2^ScaleExponent(): 1, or a
  // power of two for a range narrower than QCustomPlot holds (QCPRange::minRange).
  int ScaleExponent() const { return exponent_; }
  // A value in QCustomPlot's coordinates.
  double ToKey(double value) const { return std::ldexp(value, exponent_); }

 private:
  void Apply();

  TChart* chart_;
  QCPAxis* axis_;
  QSharedPointer<TAxisTicker> ticker_;
  double minimum_ = 0.0;
  double maximum_ = 1.0;
  int exponent_ = 0;
  int start_percent_ = 0;
  int end_percent_ = 100;
};

class TChart : public QCustomPlot {
  Q_OBJECT
 public:
  explicit TChart(QWidget* parent = nullptr);
  ~TChart() override;

  // The series at that place in the series list, in the order they were added.
  TChartSeries* Series(int index) const;
  int SeriesCount() const { return static_cast<int>(series_.size()); }
  template <class S>
  S* AddSeries() {
    auto series = std::make_unique<S>(this);
    S* added = series.get();
    series_.push_back(std::move(series));
    return added;
  }

  TChartAxis* BottomAxis() { return &bottom_; }
  TChartAxis* LeftAxis() { return &left_; }
  TChartAxis* TopAxis() { return &top_; }
  TChartAxis* RightAxis() { return &right_; }

  void SetAllowZoom(bool allow);
  void SetLegendVisible(bool visible);
  // A background gradient from the top colour down to the bottom colour.
  void SetGradient(TColor top, TColor bottom);
  // The empty band kept around the chart, in pixels.
  void SetBorderWidth(int width);
  // The title lines above the plot; an empty line keeps its height.
  void SetTitle(const QString& title);
  QString Title() const { return title_; }

  // Marks the chart for repainting; it is painted when the event loop next runs.
  void Invalidate();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void PrepareForPaint();
  void ArrangeAfterLayout();

  std::vector<std::unique_ptr<TChartSeries>> series_;
  TChartAxis bottom_;
  TChartAxis left_;
  TChartAxis top_;
  TChartAxis right_;
  QCPTextElement* title_element_ = nullptr;
  QString title_;
};
