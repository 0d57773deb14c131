// The analysis window's "Все пары" tab: every ordered pair's probability of connection
// at t* and mean time to disconnection, as a heat map and a table; calculated when the
// tab is shown or t* is changed.
#pragma once

#include <QLineEdit>
#include <QTableWidget>
#include <QWidget>

#include "calc/all_pairs.h"
#include "platform/forms.h"

// The heat map of R(t*): rows the start node, columns the end node, a colour scale.
class PairsHeatMap : public QWidget {
 public:
  explicit PairsHeatMap(QWidget* parent);
  void SetPairs(const AllPairs* pairs);  // null: nothing calculated
  QSize sizeHint() const override { return {480, 400}; }
  // The cell under a point of the widget, or false.
  bool CellAt(QPoint point, int& start, int& end) const;
  QString CellText(int start, int end) const;  // the tooltip

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QRect Grid() const;
  const AllPairs* pairs_ = nullptr;
};

class PairsTab : public QWidget {
  Q_OBJECT
 public:
  explicit PairsTab(QWidget* parent);

  // The network and a default t* (used when finite and positive); calculated when shown.
  void SetNetwork(const AnalysisInput& input, double default_time);
  void Calculate();
  bool calculated() const { return calculated_; }
  // The figures as lines of `separator`-joined fields; empty until calculated.
  QString Report(QChar separator) const;
  // PNG (twice the size) or PDF of the heat map; false when not written.
  bool SavePicture(const QString& path, bool pdf) const;

  void edit_pairs_timeChange(QObject* sender);

  QLineEdit* edit_pairs_time;
  TStaticText* text_pairs_mean_r;
  TStaticText* text_pairs_mean_mttf;
  TStaticText* text_pairs_weakest;
  PairsHeatMap* pairs_view;
  QTableWidget* pairs_table;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Clear();
  AnalysisInput input_;
  AllPairs pairs_;
  bool calculated_ = false;
  bool stale_ = true;
};

// A pair's figure as the tab shows it: "∞" for a mean that never ends.
QString PairNumber(double value);
// "3 → 7: вероятность …, среднее время …", as `text_pairs_weakest` shows it.
QString WeakestPairText(const AllPairs& pairs);
