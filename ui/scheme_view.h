// The picture of the network: the ten nodes on a circle, node 0 at the top, and the
// entries of the connection matrix between them. Clicking a link, or two nodes one
// after the other, asks for a toggle; the context menu is left to the window.
#pragma once

#include <QColor>
#include <QGraphicsView>
#include <QPen>
#include <QString>
#include <vector>

#include "model/network.h"

class QGraphicsItem;

class TSchemeView : public QGraphicsView {
  Q_OBJECT
 public:
  explicit TSchemeView(QWidget* parent = nullptr);

  // Redraws from the tables; start or end -1 when its field holds no node. With
  // `importance` (NaN for none) the nodes are tinted by it.
  void ShowNetwork(const ConnMatrix& matrix, const double (&rates)[kNodeCount], int start, int end,
                   const double* importance = nullptr);
  // Draws the nodes of `path` (ending at the first -1) and the links between them
  // highlighted; an empty path clears the highlight.
  void HighlightPath(const std::vector<int>& path);

  // Where a click reaches a node and a link, in the viewport.
  QPoint NodePoint(int node) const;
  QPoint LinkPoint(int a, int b) const;
  // The node picked by a first click, -1 when none is waiting for its partner.
  int PickedNode() const { return picked_; }

  // The items in the order the accessibility tree lists them: nodes, then links.
  struct Item {
    QGraphicsItem* item;
    int a;
    int b;  // -1 for a node
    QString name;
    QPen pen;         // dashed grey for an entry the walk never follows
    bool arrow_at_a;  // arrowheads of a one-way entry
    bool arrow_at_b;
    bool highlighted;   // on the chosen path
    QColor fill;        // of a node
    double importance;  // of a tinted node, else NaN
  };
  const std::vector<Item>& Items() const { return items_; }

 signals:
  void linkClicked(int a, int b);
  void nodeMenuRequested(int node, QPoint global_pos);
  void linkMenuRequested(int a, int b, QPoint global_pos);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  const Item* ItemAt(QPoint pos) const;
  void Pick(int node);
  bool OnPath(int a, int b) const;
  void Rebuild();
  void AddNode(int node);
  void AddLink(int a, int b);
  void AddLegend();
  void AddTintLegend(double y);

  // Copies of what is shown: the tables change under the window.
  ConnMatrix matrix_ = {};
  double rates_[kNodeCount] = {};
  double importance_[kNodeCount] = {};
  double top_importance_ = 0;  // NaN when no node is tinted
  std::vector<Item> items_;
  std::vector<int> highlighted_;
  int start_ = -1;
  int end_ = -1;
  int picked_ = -1;
};
