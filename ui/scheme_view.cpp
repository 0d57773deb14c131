/*
 * Draws the network as a QGraphicsScene and turns mouse presses on it into signals. ShowNetwork
 * and HighlightPath store copies of what to show and call Rebuild, which throws the whole scene
 * away and draws it again from those copies. While drawing, AddNode and AddLink record each node
 * and link in items_, and ItemAt uses that list to map a viewport point back to a node or a link.
 * The view never edits the network: a click only emits linkClicked, and the picture changes when
 * its owner calls ShowNetwork again.
 */
#include "ui/scheme_view.h"

#include <QContextMenuEvent>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPathStroker>
#include <QtMath>
#include <cmath>
#include <tuple>

#include "model/network_links.h"
#include "platform/convert.h"
#include "ui/importance_tint.h"
#include "ui/scheme_layout.h"

namespace {

const QColor kInk(40, 40, 40);
// Used for matrix entries that are neither 0 nor 1: their dashed lines, rings and arrowheads.
const QColor kOther(150, 150, 150);
const QColor kHighlight(31, 95, 208);
const QColor kStartFill(124, 214, 124);
const QColor kEndFill(240, 150, 90);
const QColor kPickedPen(160, 40, 170);
// The start and end node's outlines while the fills show the importance.
const QColor kStartPen(30, 140, 30);
const QColor kEndPen(215, 95, 20);

QString EntryText(const ConnMatrix& m, int r, int c) {
  return QStringLiteral("[%1][%2] = %3").arg(r).arg(c).arg(m[r][c]);
}

// A link between two nodes: a line from edge to edge with an arrowhead at each end
// its entry points to; a click lands within a few pixels of the line.
class LinkItem : public QGraphicsItem {
 public:
  // An arrowhead's colour, or an invalid colour for none.
  LinkItem(QLineF line, QPen pen, QColor arrow_at_p1, QColor arrow_at_p2)
      : line_(line), pen_(pen), arrow_p1_(arrow_at_p1), arrow_p2_(arrow_at_p2) {}

  // Derived from shape() so that the two cannot drift apart. The stroke reaches 6 units to each
  // side of the line, which covers the arrowhead's half width of 12 * sin 22° ≈ 4.5, and the extra
  // 2 units take the pens. A longer or wider arrowhead needs this checked again, or repaints leave
  // traces.
  QRectF boundingRect() const override { return shape().boundingRect().adjusted(-2, -2, 2, 2); }
  QPainterPath shape() const override {
    QPainterPath path(line_.p1());
    path.lineTo(line_.p2());
    QPainterPathStroker stroker;
    // The full width of the clickable band, so 6 scene units on either side of the line.
    stroker.setWidth(12);
    return stroker.createStroke(path);
  }
  void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(pen_);
    painter->drawLine(line_);
    // Both ends go through the same code. Each tuple holds the colour, the tip, and the point the
    // arrow comes from, so swapping the last two turns the head round.
    for (const auto& [colour, tip, from] : {std::tuple{arrow_p2_, line_.p2(), line_.p1()},
                                            std::tuple{arrow_p1_, line_.p1(), line_.p2()}}) {
      if (!colour.isValid()) continue;
      painter->setBrush(colour);
      painter->setPen(QPen(colour, 1));
      painter->drawPolygon(Arrowhead(tip, from));
    }
  }

 private:
  static QPolygonF Arrowhead(QPointF tip, QPointF from) {
    const QLineF back(tip, from);
    // QLineF::angle() counts counterclockwise with y pointing up, while scene y points down, hence
    // the minus. For a line going straight down angle() is 270, and sin(-270°) = 1 gives an offset
    // towards larger y, back along the line.
    const double angle = qDegreesToRadians(-back.angle());
    const double spread = qDegreesToRadians(22.0);
    const double length = 12;
    return QPolygonF({tip,
                      tip + QPointF(std::cos(angle + spread), std::sin(angle + spread)) * length,
                      tip + QPointF(std::cos(angle - spread), std::sin(angle - spread)) * length});
  }

  QLineF line_;
  QPen pen_;
  QColor arrow_p1_;
  QColor arrow_p2_;
};

// A circle for an ordinary node, a square for the start, a diamond for the end.
QPainterPath NodeOutline(bool start, bool end) {
  // Start is tested first, so a node that is both start and end gets the square.
  const double r = kNodeRadius;
  QPainterPath path;
  if (start) {
    path.addRect(-r, -r, 2 * r, 2 * r);
  } else if (end) {
    // Half the diagonal: 16 * 1.35 = 21.6, so the corners stick out beyond the 16 of the other
    // outlines.
    const double d = r * 1.35;
    path.addPolygon(QPolygonF({{0, -d}, {d, 0}, {0, d}, {-d, 0}, {0, -d}}));
  } else {
    path.addEllipse(QPointF(0, 0), r, r);
  }
  return path;
}

}  // namespace

TSchemeView::TSchemeView(QWidget* parent) : QGraphicsView(parent) {
  setScene(new QGraphicsScene(this));
  // A fixed rectangle keeps the scene from growing with its items, so the scale set in resizeEvent
  // depends on the window size alone.
  scene()->setSceneRect(SchemeRect());
  scene()->setBackgroundBrush(Qt::white);
  setRenderHint(QPainter::Antialiasing);
  setMinimumSize(320, 340);
  // Both scroll bars must stay off: resizeEvent calls fitInView, and a bar that appears or
  // vanishes would resize the viewport and trigger it again.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setMouseTracking(true);
}

// Leaves highlighted_ and picked_ alone, so a chosen path and a node waiting for its partner
// survive a change of the tables.
void TSchemeView::ShowNetwork(const ConnMatrix& matrix, const double (&rates)[kNodeCount],
                              int start, int end, const double* importance) {
  matrix_ = matrix;
  std::copy(std::begin(rates), std::end(rates), std::begin(rates_));
  top_importance_ = NAN;
  for (int n = 0; n < kNodeCount; ++n) {
    importance_[n] = importance ? importance[n] : NAN;
    // The negated comparison lets the first real value replace the initial NaN, because any
    // comparison with NaN is false. For NaN, 0.2, 0.5 the top becomes 0.2, then 0.5. Written as
    // importance_[n] > top_importance_, it would stay NaN for good.
    if (!std::isnan(importance_[n]) && !(importance_[n] <= top_importance_))
      top_importance_ = importance_[n];
  }
  start_ = start;
  end_ = end;
  Rebuild();
}

void TSchemeView::HighlightPath(const std::vector<int>& path) {
  highlighted_ = path;
  Rebuild();
}

// True when a and b are neighbours on the highlighted path, in either order. For the path 0, 1, 8
// the pairs 0–1 and 8–1 match, but 0–8 does not. An empty or one-node path matches nothing, since
// i + 1 < size() avoids subtracting from an unsigned zero.
bool TSchemeView::OnPath(int a, int b) const {
  for (std::size_t i = 0; i + 1 < highlighted_.size(); ++i)
    if ((highlighted_[i] == a && highlighted_[i + 1] == b) ||
        (highlighted_[i] == b && highlighted_[i + 1] == a))
      return true;
  return false;
}

void TSchemeView::Rebuild() {
  // clear() deletes the graphics items that items_ points to, so both are emptied together. Any
  // Item pointer obtained from ItemAt before this call is dangling afterwards.
  scene()->clear();
  items_.clear();
  for (int node = 0; node < kNodeCount; ++node) AddNode(node);
  // Each unordered pair is visited once with a < b, so link items always have a as the smaller
  // node. One nonzero entry in either direction is enough for a line; the diagonal is drawn by
  // AddNode as a ring.
  for (int a = 0; a < kNodeCount; ++a)
    for (int b = a + 1; b < kNodeCount; ++b)
      if (matrix_[a][b] != 0 || matrix_[b][a] != 0) AddLink(a, b);
  AddLegend();
}

void TSchemeView::AddNode(int node) {
  const bool start = node == start_;
  const bool end = node == end_ && !start;
  const bool on_path =
      std::find(highlighted_.begin(), highlighted_.end(), node) != highlighted_.end();
  auto* item = scene()->addPath(NodeOutline(start, end));
  item->setPos(NodeCentre(node));
  item->setZValue(2);
  const double importance = importance_[node];
  const bool tinted = !std::isnan(importance);
  QColor fill = start ? kStartFill : end ? kEndFill : QColor(Qt::white);
  // Importance is scaled to the largest one shown; the test avoids dividing by zero when the top
  // value is 0.
  if (tinted) fill = ImportanceTint(top_importance_ > 0 ? importance / top_importance_ : 0);
  item->setBrush(fill);
  // Later assignments win: the picked node's dashes override the path highlight, which overrides
  // the start and end outlines, which override plain ink. The outlines are used only while some
  // node is tinted, because the tint then replaces the start and end fills.
  QPen pen(on_path ? kHighlight : kInk, on_path ? 3.5 : 1.5);
  if (!std::isnan(top_importance_) && (start || end) && !on_path)
    pen = QPen(start ? kStartPen : kEndPen, 3.5);
  if (node == picked_) pen = QPen(kPickedPen, 3.5, Qt::DashLine);
  item->setPen(pen);
  QString role;
  if (start) role = QStringLiteral(", начальный");
  if (end) role = QStringLiteral(", конечный");
  if (node == start_ && node == end_) role = QStringLiteral(", начальный и конечный");
  item->setToolTip(QStringLiteral("Узел %1%2: интенсивность отказа %3")
                       .arg(node)
                       .arg(role, FloatToStr(rates_[node])));
  if (tinted)
    item->setToolTip(
        item->toolTip() +
        QStringLiteral("; значимость по точному расчёту %1").arg(FloatToStr(importance)));

  // A child of the node's outline, so it moves with the node and ItemAt resolves a hit on the
  // digit to the node.
  auto* label = new QGraphicsSimpleTextItem(IntToStr(node), item);
  QFont font = label->font();
  font.setBold(true);
  font.setPixelSize(15);
  label->setFont(font);
  label->setBrush(InkOn(fill));
  // Moves the text's centre onto the node's centre, whatever the width of the digit.
  label->setPos(-label->boundingRect().center());
  label->setAcceptedMouseButtons(Qt::NoButton);

  const int loop = matrix_[node][node];
  if (loop != 0) {
    // A small ring just outside the circle of nodes.
    const QPointF out = NodeCentre(node) / QLineF(QPointF(), NodeCentre(node)).length();
    // With a radius of 7 the ring's centre lies 16 + 7 = 23 units outwards, so the ring touches
    // the node circle. For node 0 the direction is (0, -1) and the ring spans y from -30 to -16 in
    // the node's own coordinates.
    const double d = kNodeRadius + 7;
    auto* ring = new QGraphicsEllipseItem(out.x() * d - 7, out.y() * d - 7, 14, 14, item);
    ring->setPen(loop == 1 ? QPen(kInk, 1.5) : QPen(kOther, 1.5, Qt::DashLine));
    ring->setToolTip(EntryText(matrix_, node, node));
    item->setToolTip(item->toolTip() + QStringLiteral("; ") + EntryText(matrix_, node, node));
  }
  items_.push_back({item, node, -1, QStringLiteral("узел %1").arg(node), pen, false, false, on_path,
                    fill, importance});
}

void TSchemeView::AddLink(int a, int b) {
  QLineF line(NodeCentre(a), NodeCentre(b));
  const double trim = kNodeRadius + 3;
  const QPointF unit = (line.p2() - line.p1()) / line.length();
  line = QLineF(line.p1() + unit * trim, line.p2() - unit * trim);

  const LinkKind kind = KindOf(matrix_, a, b);
  QPen pen(kInk, 2);
  if (kind == LinkKind::kOther) pen = QPen(kOther, 2, Qt::DashLine);
  if (OnPath(a, b)) pen = QPen(kHighlight, 4.5);
  const bool two_way = kind == LinkKind::kTwoWay;
  // Entry [b][a] leads from b to a, so its arrowhead sits at a. A two-way link has no arrowheads.
  const bool arrow_at_a = !two_way && matrix_[b][a] != 0;
  const bool arrow_at_b = !two_way && matrix_[a][b] != 0;
  // A walked entry's arrowhead in the line's ink, another value's in grey.
  const auto arrow = [&](bool shown, int entry) {
    if (!shown) return QColor();
    return entry == 1 ? (OnPath(a, b) ? kHighlight : kInk) : kOther;
  };
  // The scene takes ownership in addItem below; the pointer kept in items_ is only for lookup and
  // lives until the next Rebuild.
  auto* item =
      new LinkItem(line, pen, arrow(arrow_at_a, matrix_[b][a]), arrow(arrow_at_b, matrix_[a][b]));
  item->setZValue(1);
  const QString name = QStringLiteral("связь %1–%2").arg(a).arg(b);
  item->setToolTip(
      QStringLiteral("%1: %2, %3").arg(name, EntryText(matrix_, a, b), EntryText(matrix_, b, a)));
  scene()->addItem(item);
  items_.push_back({item, a, b, name, pen, arrow_at_a, arrow_at_b, OnPath(a, b), QColor(), NAN});
}

void TSchemeView::AddLegend() {
  const QRectF rect = SchemeRect();
  QFont font;
  font.setPixelSize(12);
  double x = rect.left() + 12;
  const double y = rect.bottom() - 22;
  const bool tinted = !std::isnan(top_importance_);
  // Draws one symbol with its caption and moves x past it, so the legend adapts to the text width.
  // With tinting on, the symbols are white with coloured outlines, as the nodes then show start
  // and end by outline. Legend items are not put in items_, so clicks on them find nothing.
  const auto mark = [&](bool start, const QColor& fill, const QString& text) {
    QPainterPath outline = NodeOutline(start, !start);
    const QPen pen = tinted ? QPen(start ? kStartPen : kEndPen, 3.5) : QPen(kInk, 1.2);
    auto* item = scene()->addPath(outline, pen, tinted ? QColor(Qt::white) : fill);
    item->setScale(0.45);
    item->setPos(x + 8, y + 8);
    auto* label = scene()->addSimpleText(text, font);
    label->setPos(x + 20, y);
    x += 30 + label->boundingRect().width();
  };
  mark(true, kStartFill, QStringLiteral("начальный узел"));
  mark(false, kEndFill, QStringLiteral("конечный узел"));
  auto* dashed = scene()->addLine(x, y + 8, x + 22, y + 8, QPen(kOther, 2, Qt::DashLine));
  dashed->setAcceptedMouseButtons(Qt::NoButton);
  scene()->addSimpleText(QStringLiteral("не 0 и не 1"), font)->setPos(x + 28, y);
  // The second row starts at y = 210 - 22 - 20 = 168, just below the loop ring of node 5, which
  // reaches 135 + 30 = 165.
  if (tinted) AddTintLegend(y - 20);
}

void TSchemeView::AddTintLegend(double y) {
  QFont font;
  font.setPixelSize(12);
  double x = SchemeRect().left() + 12;
  const auto text = [&](const QString& words) {
    auto* label = scene()->addSimpleText(words, font);
    label->setPos(x, y);
    x += label->boundingRect().width() + 4;
  };
  text(QStringLiteral("значимость по точному расчёту: меньше"));
  constexpr int kSwatches = 5;
  for (int i = 0; i < kSwatches; ++i) {
    // The divisor 4.0 keeps the division in floating point: the swatches show 0, 0.25, 0.5, 0.75
    // and 1.
    scene()->addRect(x, y + 3, 9, 10, QPen(kInk, 0.6), ImportanceTint(i / (kSwatches - 1.0)));
    x += 9;
  }
  x += 4;
  text(QStringLiteral("больше"));
}

QPoint TSchemeView::NodePoint(int node) const {
  return mapFromScene(NodeCentre(node));
}

// Accepts a and b in either order. For link 0–5 the middle is the centre of the circle, where the
// other diameters cross, so a point further along may be taken. If no candidate hits the link, the
// middle is returned even though a click there reaches something else.
QPoint TSchemeView::LinkPoint(int a, int b) const {
  const QPointF from = NodeCentre(a);
  const QPointF to = NodeCentre(b);
  // From the middle outwards, the first point where no crossing link lies on top.
  for (const double t : {0.5, 0.42, 0.58, 0.34, 0.66, 0.26, 0.74}) {
    const QPoint at = mapFromScene(from + (to - from) * t);
    const Item* item = ItemAt(at);
    if (item && item->b >= 0 && std::min(item->a, item->b) == std::min(a, b) &&
        std::max(item->a, item->b) == std::max(a, b))
      return at;
  }
  return mapFromScene((from + to) / 2);
}

// items(pos) lists the topmost item first, so a node wins over a link beneath it. Items without an
// entry in items_ are skipped and the search goes on below them. The result points into items_ and
// is valid only until the next Rebuild.
const TSchemeView::Item* TSchemeView::ItemAt(QPoint pos) const {
  for (QGraphicsItem* hit : items(pos)) {
    QGraphicsItem* top = hit->topLevelItem();
    for (const Item& item : items_)
      if (item.item == top) return &item;
  }
  return nullptr;
}

void TSchemeView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QGraphicsView::mousePressEvent(event);
  const Item* item = ItemAt(event->position().toPoint());
  if (item && item->b < 0) return Pick(item->a);
  // Copied before Rebuild below, which empties items_ and leaves item dangling.
  const int a = item ? item->a : -1;
  const int b = item ? item->b : -1;
  // A press on a link or on empty space drops a waiting first node; a link is still reported
  // afterwards.
  if (picked_ >= 0) {
    picked_ = -1;
    Rebuild();
  }
  if (item) emit linkClicked(a, b);
}

// The first click marks a node, the second one always clears the mark. Clicking 3 then 7 emits
// linkClicked(3, 7), while 3 then 3 emits nothing. The arguments follow the order of the clicks,
// so a may be larger than b here.
void TSchemeView::Pick(int node) {
  const int first = picked_;
  picked_ = first == -1 ? node : -1;
  // Done before the signal, so picked_ is already cleared if a receiver calls ShowNetwork.
  Rebuild();
  if (first >= 0 && first != node) emit linkClicked(first, node);
}

void TSchemeView::contextMenuEvent(QContextMenuEvent* event) {
  const Item* item = ItemAt(event->pos());
  if (!item) return;
  const int a = item->a;
  const int b = item->b;
  if (b < 0)
    emit nodeMenuRequested(a, event->globalPos());
  else
    emit linkMenuRequested(a, b, event->globalPos());
}

void TSchemeView::resizeEvent(QResizeEvent* event) {
  QGraphicsView::resizeEvent(event);
  fitInView(SchemeRect(), Qt::KeepAspectRatio);
}
