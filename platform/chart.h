// The chart: a TChart over QCustomPlot holding series reached by index, with the
// operations the calculation run calls (clear, add point, the bottom axis maximum).
#pragma once

#include <QString>
#include <QVector>
#include <memory>
#include <vector>

#include <qcustomplot.h>

using TColor = quint32;
// The colour value that makes a point take its series' own colour.
constexpr TColor clTeeColor = 0x20000000;

class TChart;

class TChartSeries {
 public:
  virtual ~TChartSeries() = default;
  // Removes all points and their labels.
  virtual void Clear() = 0;
  // Stores a point with its label and colour; points are kept in ascending x.
  virtual int AddXY(double x, double y, const QString& label, TColor color) = 0;
  virtual int Count() const = 0;
  virtual double XValue(int index) const = 0;
  virtual double YValue(int index) const = 0;
  virtual QString Label(int index) const = 0;
  QString Title;
};

class TChartAxis {
 public:
  TChartAxis(TChart* chart, QCPAxis* axis) : chart_(chart), axis_(axis) {}
  double Minimum() const { return minimum_; }
  double Maximum() const { return maximum_; }
  // Refuses a value below the minimum with "Axis Maximum Value must be >= Minimum".
  void SetMaximum(double value);
  void SetMinMax(double minimum, double maximum);
  QCPAxis* Axis() const { return axis_; }

 private:
  void Apply();

  TChart* chart_;
  QCPAxis* axis_;
  double minimum_ = 0.0;
  double maximum_ = 1.0;
};

class TChart : public QCustomPlot {
  Q_OBJECT
 public:
  explicit TChart(QWidget* parent = nullptr);
  ~TChart() override;

  TChartSeries* Series(int index) const;
  int SeriesCount() const { return static_cast<int>(series_.size()); }
  void AddSeries(std::unique_ptr<TChartSeries> series);
  TChartAxis* BottomAxis() { return &bottom_; }
  TChartAxis* LeftAxis() { return &left_; }
  // Marks the chart for repainting; it is painted when the event loop next runs.
  void Invalidate();

 private:
  std::vector<std::unique_ptr<TChartSeries>> series_;
  TChartAxis bottom_;
  TChartAxis left_;
};
