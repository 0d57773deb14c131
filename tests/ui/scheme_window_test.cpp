// The window "Схема сети" in the real main window: it follows every change of the
// network, stores its edits as "Обновить" would, and the next run uses them.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#ifdef VELMARIN_SVG
#include <QSvgRenderer>
#endif
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <numeric>

#include "app/mfUnit.h"
#include "model/network_events.h"
#include "model/network_links.h"
#include "model/repair_intensities.h"
#include "platform/convert.h"
#include "platform/crt.h"
#include "platform/events.h"
#include "tests/calc/calc_fixture.h"
#include "tests/support/analysis_window.h"
#include "tests/support/answer.h"
#include "tests/support/error_box_capture.h"
#include "tests/support/file_dialog_driver.h"
#include "tests/support/printers.h"
#include "tests/support/probe.h"
#include "tests/support/saved_network.h"
#include "tests/support/seeded_form.h"
#include "tests/support/typing.h"
#include "tests/support/window_wait.h"
#include "ui/analysis_window.h"
#include "ui/scheme_image.h"
#include "ui/scheme_window.h"

namespace {

// The run's own 145-path network between 0 and 9.
const Matrix kOneTooMany =
    Links({{0, 1}, {0, 3}, {0, 8}, {0, 9}, {1, 2}, {1, 4}, {1, 5}, {1, 9}, {2, 3}, {2, 6},
           {2, 9}, {3, 5}, {3, 8}, {4, 6}, {4, 7}, {4, 8}, {4, 9}, {5, 7}, {7, 8}, {8, 9}});

// The row of a pair in links_table, which lists the pairs in the order of PairAt. Callers pass the
// smaller node first; a pair not found in that order gives -1.
int RowOf(int a, int b) {
  for (int r = 0; r < kPairCount; ++r)
    if (PairAt(r).a == a && PairAt(r).b == b) return r;
  return -1;
}

// What one calculation shows and holds: five result texts, the bars and Tc. The doubles are
// compared exactly, which works because SeededRun starts each run from the same seed.
struct RunResult {
  std::vector<QString> texts;
  std::vector<double> bars;
  double Tc = 0;
};

// Holds the main window and helpers for the scheme window. That window is a child of form and
// survives close(), so a pointer from OpenScheme stays usable until the end of the test.
class SchemeWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, kWindowWaitMs));
  }
  // The separator is a global that some tests set to a comma; left so, it would change how later
  // tests format and parse numbers.
  void TearDown() override { DecimalSeparator = QLatin1Char('.'); }

  // Ctrl+M in the main window, as a user opens it.
  Tform_scheme* OpenScheme() {
    // Once open, the scheme window can hold the activation, and the shortcut belongs to the main
    // window.
    QApplication::setActiveWindow(&form);
    QTest::keyClick(&form, Qt::Key_M, Qt::ControlModifier);
    // Null when the command created no window, hence the ASSERT_NE after each first call.
    auto* scheme = form.findChild<Tform_scheme*>(QStringLiteral("form_scheme"));
    if (scheme) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(scheme, kWindowWaitMs));
    }
    return scheme;
  }
  // Writes the global alone. Where the picture has to follow, the caller adds
  // NotifyNetworkChanged(); a run needs no notification, as the last step of the edit test shows.
  void SetMatrix(const ConnMatrix& m) { connectivity = m; }

  // Points into the view's own list. A change of the network can rebuild that list, so look the
  // item up again afterwards. A link's name has the smaller node first and an en dash, as in
  // "связь 0–5".
  static const TSchemeView::Item* Find(Tform_scheme* scheme, const QString& name) {
    for (const auto& item : scheme->scheme_view->Items())
      if (item.name == name) return &item;
    return nullptr;
  }
  static int LinkCount(Tform_scheme* scheme) {
    const auto& items = scheme->scheme_view->Items();
    // Nodes and links share one list; a node has a negative b, a link its second end.
    return static_cast<int>(
        std::count_if(items.begin(), items.end(), [](const auto& i) { return i.b >= 0; }));
  }
  // Keeps the order of the rows, so comparisons with it check the order of the paths too.
  static std::vector<QString> ListTexts(Tform_scheme* scheme) {
    std::vector<QString> texts;
    for (int i = 0; i < scheme->list_paths->count(); ++i)
      texts.push_back(scheme->list_paths->item(i)->text());
    return texts;
  }
  // The point is in viewport coordinates, as NodePoint and LinkPoint give it, and the viewport is
  // the widget of a graphics view that receives the mouse.
  static void Click(Tform_scheme* scheme, QPoint at) {
    QTest::mouseClick(scheme->scheme_view->viewport(), Qt::LeftButton, {}, at);
  }
  // A right click's context menu event at a point of the picture.
  static void ContextMenuAt(Tform_scheme* scheme, QPoint at) {
    QWidget* viewport = scheme->scheme_view->viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
  }
  // Opens the context menu at a point of the picture and clicks the entry with this text.
  static void ChooseFromMenu(Tform_scheme* scheme, QPoint at, const QString& entry) {
    // Set up before the event is sent, because the open menu keeps control inside ContextMenuAt
    // until it closes. The callback returns false while no popup is up, which means it is to be
    // asked again.
    Answer answer([&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return false;
      for (QAction* action : menu->actions())
        if (action->text() == entry) {
          QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
          return true;
        }
      ADD_FAILURE() << "no entry " << entry.toStdString();
      // Without this a missing entry would leave the menu open and the test waiting; the failure
      // is already recorded.
      menu->close();
      return true;
    });
    ContextMenuAt(scheme, at);
    EXPECT_TRUE(answer.Done());
  }
  static void ChooseFromNodeMenu(Tform_scheme* scheme, int node, const QString& entry) {
    ChooseFromMenu(scheme, scheme->scheme_view->NodePoint(node), entry);
  }
  // The texts and enabled states of a link's context menu, closed unchosen.
  static std::vector<std::pair<QString, bool>> LinkMenu(Tform_scheme* scheme, int a, int b) {
    std::vector<std::pair<QString, bool>> entries;
    // Texts and states are copied while the menu is open, since its actions need not outlive it.
    // close() chooses no entry, so the network stays as it was.
    Answer answer([&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return false;
      for (QAction* action : menu->actions())
        entries.push_back({action->text(), action->isEnabled()});
      menu->close();
      return true;
    });
    ContextMenuAt(scheme, scheme->scheme_view->LinkPoint(a, b));
    EXPECT_TRUE(answer.Done());
    return entries;
  }

  std::vector<CapturedBox> Calculate() {
    return CaptureBoxes([&] { QTest::mouseClick(form.btnModeling, Qt::LeftButton); });
  }
  // Seeding directly before the click makes two runs on equal tables and fields agree to the last
  // bit. An unexpected box fails the test, but the values are still collected.
  RunResult SeededRun() {
    random_source.seed(4242);
    const auto boxes = Calculate();
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text.toStdString());
    RunResult result;
    for (const TStaticText* t :
         {form.text_Tc, form.text_Tmin, form.text_Tmax, form.text_Trep, form.text_Kr})
      result.texts.push_back(t->Text());
    // Copied out, since the next run on the same form replaces its results.
    result.bars.assign(state.bar_values(), state.bar_values() + state.nbars());
    result.Tc = state.Tc();
    return result;
  }
  // Types entries [a][b] and [b][a] into the grid of "Таблицы" and presses "Обновить".
  void EditInGrid(int a, int b, int value) {
    QApplication::setActiveWindow(&form);  // the keys go to the main window's grid
    form.PageControl1->setCurrentIndex(1);
    // The grid keeps [a][b] and [b][a] as separate cells, so a two-way link needs both typed.
    for (const auto& [r, c] : {std::pair{a, b}, std::pair{b, a}}) {
      TStringGrid* grid = form.ConnectivityTable;
      // Model indices take the row first and are one higher than the node numbers: entry [0][9] is
      // row 1, column 10. Cells() takes the column first.
      const QModelIndex index = grid->model()->index(r + 1, c + 1);
      // A cell outside the visible part has a rectangle outside the viewport, and the click would
      // miss it.
      grid->scrollTo(index);
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
      // The keys go to whatever has the focus. Typing can open an editor in the cell, so the focus
      // is asked for again before Return.
      QTest::keyClicks(QApplication::focusWidget(), IntToStr(value));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      QApplication::processEvents();
    }
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    form.PageControl1->setCurrentIndex(0);
  }

  // Ctrl+E in the main window: the nodes' importance as the analysis window's table
  // shows it (NaN for a node not listed), then Esc closes the window.
  std::vector<double> ExactAnalysis() {
    std::vector<double> importance(kNodeCount, NAN);
    const bool seen = WithAnalysisWindow(
        [&] {
          QApplication::setActiveWindow(&form);
          QTest::keyClick(&form, Qt::Key_E, Qt::ControlModifier);
        },
        [&](Tform_analysis& window) {
          const QTableWidget* table = window.ImportanceTable;
          for (int r = 0; r < table->rowCount(); ++r) {
            const QString name = table->item(r, 0)->text();
            // Rows with other names are passed over. mid(5) drops "узел " with its space, so "узел
            // 3" gives index 3.
            if (name.startsWith("узел "))
              importance[static_cast<std::size_t>(StrToInt(name.mid(5)))] =
                  StrToFloat(table->item(r, 2)->text());
          }
        });
    EXPECT_TRUE(seen);
    EXPECT_EQ(ShownAnalysisWindow(), nullptr) << "the analysis window stayed open";
    return importance;
  }
  // Whether any node is tinted, checked against the legend line.
  static bool Tinted(Tform_scheme* scheme) {
    const auto& items = scheme->scheme_view->Items();
    const bool nodes = std::any_of(items.begin(), items.end(), [](const auto& i) {
      // Either sign counts as a tint, so a value or a tooltip left over by itself is found as
      // well.
      return i.b < 0 && (!std::isnan(i.importance) || i.item->toolTip().contains("значимость"));
    });
    bool legend = false;
    // The legend is a plain text of the scene and not one of Items(), hence the walk over the
    // whole scene.
    for (QGraphicsItem* item : scheme->scheme_view->scene()->items())
      if (auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item))
        legend = legend || text->text().startsWith("значимость по точному расчёту");
    EXPECT_EQ(nodes, legend) << "a tint without its legend or a legend without a tint";
    return nodes;
  }
  // Switching CheckBox2 on is what writes the extended matrix. A box already on is switched off
  // first, so the second click writes the matrix anew over any edited links.
  void FreshExtendedNetwork() {
    if (form.CheckBox2->isChecked()) QTest::mouseClick(form.CheckBox2, Qt::LeftButton);
    QTest::mouseClick(form.CheckBox2, Qt::LeftButton);
    TypeInto(form.edit_jstart, "0");
    TypeInto(form.edit_jend, "8");
  }

  SavedNetwork saved_network_;  // put back after the window has gone
  SeededForm1 form;
  TForm1Probe state{form};
};

TEST_F(SchemeWindowTest, OpensOnceBesideTheMainWindowWithoutBlockingARun) {
  Tform_scheme* scheme = OpenScheme();
  ASSERT_NE(scheme, nullptr);
  EXPECT_EQ(scheme->windowTitle(), "Схема сети");
  EXPECT_TRUE(scheme->isVisible());
  EXPECT_EQ(scheme->windowModality(), Qt::NonModal);

  EXPECT_EQ(OpenScheme(), scheme);
  // close() must only hide the window: the next call has to return the same object, visible and
  // active again.
  scheme->close();
  EXPECT_EQ(OpenScheme(), scheme);
  EXPECT_EQ(form.findChildren<Tform_scheme*>().size(), 1);
  EXPECT_TRUE(scheme->isVisible());
  EXPECT_TRUE(scheme->isActiveWindow());

  // The run goes on with the window open.
  form.activateWindow();
  EXPECT_TRUE(SeededRun().Tc > 0);
}

// Goes through the ways a network or its end nodes can change: the switch, the typed fields, a
// stored grid edit and tables written directly. The window is read after each without being asked
// to refresh.
TEST_F(SchemeWindowTest, FollowsEverySourceOfChange) {
  Tform_scheme* scheme = OpenScheme();
  ASSERT_NE(scheme, nullptr);
  // The base topology is a tree, ten nodes joined by nine links, so there is exactly one simple
  // path between two nodes.
  EXPECT_EQ(LinkCount(scheme), 9);
  EXPECT_EQ(ListTexts(scheme), std::vector<QString>{"0 → 1 → 2 → 8"});

  // The topology switch, back and forth, with a path highlighted.
  scheme->list_paths->setCurrentRow(0);
  QTest::mouseClick(form.CheckBox2, Qt::LeftButton);
  EXPECT_EQ(LinkCount(scheme), 14);
  EXPECT_EQ(scheme->list_paths->count(), 18);
  QTest::mouseClick(form.CheckBox2, Qt::LeftButton);
  EXPECT_EQ(LinkCount(scheme), 9);
  EXPECT_EQ(ListTexts(scheme), std::vector<QString>{"0 → 1 → 2 → 8"});

  // The start and end fields as typed.
  TypeInto(form.edit_jend, "9");
  EXPECT_EQ(ListTexts(scheme), std::vector<QString>{"0 → 1 → 2 → 8 → 9"});
  // The first 17 characters reach to the colon; the intensity after it is not of interest here.
  EXPECT_EQ(Find(scheme, "узел 9")->item->toolTip().left(17), "Узел 9, конечный:");
  TypeInto(form.edit_jstart, "5");
  EXPECT_EQ(ListTexts(scheme), std::vector<QString>{"5 → 4 → 3 → 2 → 8 → 9"});
  TypeInto(form.edit_jstart, "");
  EXPECT_TRUE(ListTexts(scheme).empty());
  EXPECT_EQ(scheme->text_paths->text(), "Начальный или конечный узел не задан");
  TypeInto(form.edit_jstart, "0");

  // A stored "Обновить".
  EditInGrid(0, 9, 1);
  EXPECT_EQ(LinkCount(scheme), 10);
  EXPECT_NE(Find(scheme, "связь 0–9"), nullptr);
  // The new link closes a loop, so the tree's path from 0 to 9 is joined by the direct one.
  EXPECT_EQ(ListTexts(scheme), (std::vector<QString>{"0 → 1 → 2 → 8 → 9", "0 → 9"}));

  // Tables written by another command, which then notifies.
  SetMatrix(topology_extended);
  node_rates[4] = 0.5;
  NotifyNetworkChanged();
  EXPECT_EQ(LinkCount(scheme), 14);
  EXPECT_TRUE(Find(scheme, "узел 4")->item->toolTip().endsWith("0.5"));
}

// An entry is walked only when it is 1. A pair with some other nonzero value is drawn dashed, and
// a link walked one way gets an arrow at its far end.
TEST_F(SchemeWindowTest, DrawsWhatEachPairHoldsAndAClickChangesOnlyLinksOfZerosAndOnes) {
  Tform_scheme* scheme = OpenScheme();
  ASSERT_NE(scheme, nullptr);
  connectivity[0][5] = 1;  // one way, 0 -> 5
  connectivity[2][8] = 2;  // not walked
  connectivity[8][2] = 1;
  connectivity[3][3] = 1;   // a loop mark
  connectivity[6][7] = -1;  // 6 -> 7 not walked, 7 -> 6 walked
  NotifyNetworkChanged();

  const auto* one_way = Find(scheme, "связь 0–5");
  ASSERT_NE(one_way, nullptr);
  EXPECT_EQ(one_way->pen.style(), Qt::SolidLine);
  EXPECT_FALSE(one_way->arrow_at_a);
  EXPECT_TRUE(one_way->arrow_at_b);
  const auto* two = Find(scheme, "связь 2–8");
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->pen.style(), Qt::DashLine);
  EXPECT_EQ(two->item->toolTip(), "связь 2–8: [2][8] = 2, [8][2] = 1");
  EXPECT_EQ(Find(scheme, "связь 6–7")->pen.style(), Qt::DashLine);
  EXPECT_EQ(Find(scheme, "связь 0–1")->pen.style(), Qt::SolidLine);
  EXPECT_FALSE(Find(scheme, "связь 0–1")->arrow_at_a || Find(scheme, "связь 0–1")->arrow_at_b);
  EXPECT_EQ(Find(scheme, "узел 3")->item->childItems().size(), 2) << "number and loop";
  EXPECT_EQ(Find(scheme, "узел 4")->item->childItems().size(), 1) << "number only";

  const ConnMatrix before = connectivity;
  int notified = 0;
  QObject::connect(&network_events(), &NetworkEvents::changed, scheme, [&] { ++notified; });
  // None of these may react. The pair 0–5 consists of zeros and ones but is one-way, and a click
  // removes a link only when both its entries are 1.
  for (const auto& [a, b] : {std::pair{0, 5}, std::pair{2, 8}, std::pair{6, 7}})
    Click(scheme, scheme->scheme_view->LinkPoint(a, b));
  // Picking two nodes in turn is the other way to edit a pair, so 2–8 has to be refused along this
  // route too.
  Click(scheme, scheme->scheme_view->NodePoint(2));
  Click(scheme, scheme->scheme_view->NodePoint(8));
  EXPECT_EQ(before, connectivity);
  EXPECT_EQ(notified, 0);
  const int row_2_8 = RowOf(2, 8);
  EXPECT_EQ(scheme->links_table->item(row_2_8, 0)->text(), "2–8");
  EXPECT_EQ(scheme->links_table->item(row_2_8, 3)->text(), "не 0 и не 1: не проходится");
  EXPECT_EQ(scheme->links_table->item(RowOf(0, 5), 3)->text(), "односторонняя 0 → 5");
  // Column 1 shows the entry from the smaller node to the larger as stored; column 3 says what the
  // pair means.
  EXPECT_EQ(scheme->links_table->item(RowOf(6, 7), 1)->text(), "-1");

  // A link of zeros and ones goes with one click, stored and notified once.
  Click(scheme, scheme->scheme_view->LinkPoint(0, 1));
  EXPECT_EQ(connectivity[0][1], 0);
  EXPECT_EQ(connectivity[1][0], 0);
  EXPECT_EQ(notified, 1);
  // A pair of two zeros has no item in the picture.
  EXPECT_EQ(Find(scheme, "связь 0–1"), nullptr);
}

TEST_F(SchemeWindowTest, HoveringShowsANodesIntensityAndALinksEntries) {
  // Set before the window opens, so that the tooltips are written with the comma.
  DecimalSeparator = QLatin1Char(',');
  Tform_scheme* scheme = OpenScheme();
  ASSERT_NE(scheme, nullptr);
  const auto hover = [&](QPoint at) {
    QWidget* viewport = scheme->scheme_view->viewport();
    // The event Qt sends after the mouse has rested for a while, built by hand so that the test
    // need not wait for it.
    QHelpEvent event(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    return QToolTip::text();
  };
  EXPECT_EQ(hover(scheme->scheme_view->NodePoint(3)), "Узел 3: интенсивность отказа 7,27992E-5");
  EXPECT_EQ(hover(scheme->scheme_view->NodePoint(0)),
            "Узел 0, начальный: интенсивность отказа 6,77718E-5");
  EXPECT_EQ(hover(scheme->scheme_view->LinkPoint(2, 6)), "связь 2–6: [2][6] = 1, [6][2] = 1");
  // The tip belongs to the application, not to the window, and would otherwise still be up in the
  // next test.
  QToolTip::hideText();
}

// The first entry is a disabled line with both stored values and their meaning. Then comes either
// the removal or a note that a click leaves the pair alone, and last the repair intensity where
// the link has one.
TEST_F(SchemeWindowTest, LinkContextMenuSaysWhatThePairHolds) {
  Tform_scheme* scheme = OpenScheme();
  ASSERT_NE(scheme, nullptr);
  connectivity[2][8] = 2;
  connectivity[0][5] = 1;
  NotifyNetworkChanged();
  using Entries = std::vector<std::pair<QString, bool>>;
  const QString untouched = "Щелчок её не меняет: правка в «Таблицах»";
  const QString repair = "Интенсивность восстановления…";  // [j][k] = 1 below the diagonal
  EXPECT_EQ(LinkMenu(scheme, 2, 8),
            (Entries{{"Связь 2–8: [2][8] = 2, [8][2] = 1 (не 0 и не 1: не проходится)", false},
                     {untouched, false},
                     {repair, true}}));
  // [5][0] is 0, so there is no repair entry. For 2–8 above, [8][2] = 1 is enough to have one
  // although [2][8] is 2.
  EXPECT_EQ(LinkMenu(scheme, 0, 5),
            (Entries{{"Связь 0–5: [0][5] = 1, [5][0] = 0 (односторонняя 0 → 5)", false},
                     {untouched, false}}));
  EXPECT_EQ(LinkMenu(scheme, 0, 1),
            (Entries{{"Связь 0–1: [0][1] = 1, [1][0] = 1 (двусторонняя)", false},
                     {"&Убрать связь", true},
                     {repair, true}}));
  EXPECT_EQ(connectivity[2][8], 2);
  EXPECT_EQ(connectivity[0][1], 1) << "closing the menu changes nothing";

  // The ampersand marks the shortcut letter and is part of the action's text, so the comparison
  // needs it.
  ChooseFromMenu(scheme, scheme->scheme_view->LinkPoint(0, 1), "&Убрать связь");
  EXPECT_EQ(connectivity[0][1], 0);
  EXPECT_EQ(connectivity[1][0], 0);
}

// One edit of a link: the two nodes, the way it is made and the result. PrintTo has GoogleTest
// show the name instead of the raw bytes.
struct EditCase {
  const char* name;
  int a;
  int b;
  enum { kLink, kTwoNodes, kKeyboard } how;
  int value;  // what both entries hold afterwards
  friend void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }
};

// The values follow from the extended topology, which has 1–8 and 2–8 but neither 0–5 nor 0–8: an
// edit toggles, so the first two end at 0 and the others at 1. TwoNodesRemove picks the larger
// node first to cover that order.
const EditCase kEditCases[] = {
    {"LinkClickRemoves", 1, 8, EditCase::kLink, 0},   {"TwoNodesAdd", 0, 5, EditCase::kTwoNodes, 1},
    {"TwoNodesRemove", 8, 2, EditCase::kTwoNodes, 0}, {"SpaceAdds", 0, 8, EditCase::kKeyboard, 1},
    {"SpaceRemoves", 2, 8, EditCase::kKeyboard, 0},
};

class SchemeEditTest : public SchemeWindowTest, public testing::WithParamInterface<EditCase> {};

// Makes the edit in the scheme window and runs, then types the same edit into the grid on a fresh
// matrix and runs from the same seed. Equal results show that both ways leave the same network.
// The last run, without the edit, has to differ, or the equality would prove nothing.
TEST_P(SchemeEditTest, StoresBothEntriesAndTheNextRunUsesThem) {
  const EditCase& c = GetParam();
  QTest::mouseClick(form.CheckBox2, Qt::LeftButton);  // the extended network
  TypeInto(form.edit_ntests, "500");
  Tform_scheme* scheme = OpenScheme();
  ASSERT_NE(scheme, nullptr);
  int notified = 0;
  QObject::connect(&network_events(), &NetworkEvents::changed, scheme, [&] { ++notified; });

  switch (c.how) {
    case EditCase::kLink:
      Click(scheme, scheme->scheme_view->LinkPoint(c.a, c.b));
      break;
    case EditCase::kTwoNodes:
      // The first click picks a node and stores nothing; the second toggles the link and clears
      // the pick, which -1 stands for.
      Click(scheme, scheme->scheme_view->NodePoint(c.a));
      EXPECT_EQ(scheme->scheme_view->PickedNode(), c.a);
      EXPECT_EQ(notified, 0);
      Click(scheme, scheme->scheme_view->NodePoint(c.b));
      EXPECT_EQ(scheme->scheme_view->PickedNode(), -1);
      break;
    case EditCase::kKeyboard: {
      scheme->activateWindow();
      scheme->links_table->setFocus();
      // The table has each pair once with the smaller node first, so the case's nodes are put in
      // order before the lookup.
      const int row = RowOf(std::min(c.a, c.b), std::max(c.a, c.b));
      // Down from the first row to the pair's row, then Space.
      scheme->links_table->setCurrentCell(0, 0);
      for (int r = 0; r < row; ++r) QTest::keyClick(scheme->links_table, Qt::Key_Down);
      ASSERT_EQ(scheme->links_table->currentRow(), row);
      QTest::keyClick(scheme->links_table, Qt::Key_Space);
      // Storing the edit refreshes the table. If the current row were lost, the next Space would
      // act on another pair.
      EXPECT_EQ(scheme->links_table->currentRow(), row) << "the row stays current";
      break;
    }
  }
  EXPECT_EQ(connectivity[c.a][c.b], c.value);
  EXPECT_EQ(connectivity[c.b][c.a], c.value);
  // Both entries are written before the single notification, so listeners do not see half an edit.
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(
      Find(scheme, QStringLiteral("связь %1–%2").arg(std::min(c.a, c.b)).arg(std::max(c.a, c.b))) !=
          nullptr,
      c.value == 1);

  // "Таблицы" shows the edit when next shown.
  form.PageControl1->setCurrentIndex(1);
  // Column first: entry [a][b] is at column b + 1, row a + 1. For 0–5 these two lines read
  // Cells(6, 1) and Cells(1, 6).
  EXPECT_EQ(form.ConnectivityTable->Cells(c.b + 1, c.a + 1), IntToStr(c.value));
  EXPECT_EQ(form.ConnectivityTable->Cells(c.a + 1, c.b + 1), IntToStr(c.value));
  form.PageControl1->setCurrentIndex(0);
  const RunResult edited = SeededRun();

  // The same edit typed into the grid of a fresh extended network.
  SetMatrix(topology_extended);
  NotifyNetworkChanged();
  EditInGrid(c.a, c.b, c.value);
  EXPECT_EQ(connectivity[c.a][c.b], c.value);
  const RunResult typed = SeededRun();
  EXPECT_EQ(edited.texts, typed.texts);
  EXPECT_EQ(edited.bars, typed.bars);
  EXPECT_EQ(edited.Tc, typed.Tc);

  // And differs from the unedited network.
  SetMatrix(topology_extended);
  EXPECT_NE(SeededRun().Tc, edited.Tc);
}

// The name becomes the end of the test's name, so it must be unique in the table and consist of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Edits, SchemeEditTest, testing::ValuesIn(kEditCases),
                         [](const auto& info) { return info.param.name; });

struct ListCase {
  const char* name;
  Matrix matrix;
  const char* start;
  const char* end;
  // More than 144 simple paths: the run refuses with a box, and its rows are then read from
  // paths() and not from saved_paths().
  bool too_many;
  friend void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }
};

// The last network has 145 paths, one more than the list takes, which is the smallest excess that
// can be tested.
const ListCase kListCases[] = {
    {"Tree", Copy(topology_base), "0", "8", false},
    {"Extended", Copy(topology_extended), "0", "8", false},
    {"ExtendedOtherPair", Copy(topology_extended), "9", "4", false},
    {"OneWayAndTwo", With(With(Copy(topology_extended), 1, 8, 0), 7, 4, 2), "0", "8", false},
    {"OneTooMany", kOneTooMany, "0", "9", true},
};

class SchemePathListTest : public SchemeWindowTest, public testing::WithParamInterface<ListCase> {};

// The window lists the paths as the network and the fields change, before any run; the run then
// builds its own table. Both must have the same rows in the same order, otherwise the picture
// would promise paths the calculation does not use.
TEST_P(SchemePathListTest, EqualsTheRunsPathTable) {
  const ListCase& c = GetParam();
  Tform_scheme* scheme = OpenScheme();
  ASSERT_NE(scheme, nullptr);
  SetMatrix(c.matrix.cells);
  NotifyNetworkChanged();
  TypeInto(form.edit_jstart, c.start);
  TypeInto(form.edit_jend, c.end);
  TypeInto(form.edit_ntests, "50");
  const std::vector<QString> listed = ListTexts(scheme);

  form.activateWindow();
  const auto boxes = Calculate();
  const PathTable& table = c.too_many ? state.paths() : state.saved_paths();
  std::vector<QString> run_rows;
  // A row that begins with -1 ends the table. A full table has no such row, so the bound kPathRows
  // is needed as well.
  for (int r = 0; r < kPathRows && table[r][0] != -1; ++r) run_rows.push_back(PathText(table[r]));
  EXPECT_EQ(listed, run_rows);
  // Two empty lists would also be equal.
  EXPECT_FALSE(listed.empty());
  if (c.too_many) {
    EXPECT_EQ(listed.size(), 144u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith("Между выбранными узлами больше простых путей"));
    EXPECT_EQ(scheme->text_paths->text(), "Путей больше 144: расчёт откажется. Первые 144:");
  } else {
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(scheme->text_paths->text(),
              QStringLiteral("Простых путей %1 → %2: %3").arg(c.start, c.end).arg(listed.size()));
  }
}

INSTANTIATE_TEST_SUITE_P(Networks, SchemePathListTest, testing::ValuesIn(kListCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(SchemeWindowTest, ChoosingAPathHighlightsItsNodesAndLinks) {
  QTest::mouseClick(form.CheckBox2, Qt::LeftButton);
  Tform_scheme* scheme = OpenScheme();
  ASSERT_NE(scheme, nullptr);
  scheme->activateWindow();
  scheme->list_paths->setFocus();
  QTest::keyClick(scheme->list_paths, Qt::Key_Down);
  QTest::keyClick(scheme->list_paths, Qt::Key_Down);
  const QString path = scheme->list_paths->currentItem()->text();
  // The steps below remove link 1–2 and expect this path to go with it, so the text is asserted
  // and not just the row.
  ASSERT_EQ(path, "0 → 1 → 2 → 8");
  std::vector<QString> lit;
  for (const auto& item : scheme->scheme_view->Items())
    if (item.highlighted) lit.push_back(item.name);
  // The view lists the nodes before the links, each group in ascending order, and the expected
  // names follow that.
  EXPECT_EQ(lit, (std::vector<QString>{"узел 0", "узел 1", "узел 2", "узел 8", "связь 0–1",
                                       "связь 1–2", "связь 2–8"}));

  // Still chosen after a change that keeps the path; gone with it.
  node_rates[5] = 1e-4;
  NotifyNetworkChanged();
  EXPECT_EQ(scheme->list_paths->currentItem()->text(), path);
  EXPECT_TRUE(Find(scheme, "связь 1–2")->highlighted);
  // Both entries of 1–2 are 1, so one click removes the link and the chosen path with it. No
  // highlight may stay on the nodes that remain.
  Click(scheme, scheme->scheme_view->LinkPoint(1, 2));
  EXPECT_EQ(scheme->list_paths->currentItem(), nullptr);
  for (const auto& item : scheme->scheme_view->Items()) EXPECT_FALSE(item.highlighted);
}

// The menu writes the node number into the main window's field, and the path list and tooltips
// follow just as they do for a typed number.
TEST_F(SchemeWindowTest, ContextMenuWritesTheStartAndEndFields) {
  Tform_scheme* scheme = OpenScheme();
  ASSERT_NE(scheme, nullptr);
  ChooseFromNodeMenu(scheme, 5, "&Начальный узел");
  EXPECT_EQ(form.edit_jstart->Text(), "5");
  ChooseFromNodeMenu(scheme, 7, "&Конечный узел");
  EXPECT_EQ(form.edit_jend->Text(), "7");
  EXPECT_EQ(ListTexts(scheme), std::vector<QString>{"5 → 4 → 3 → 2 → 6 → 7"});
  EXPECT_TRUE(Find(scheme, "узел 5")->item->toolTip().startsWith("Узел 5, начальный:"));
  EXPECT_TRUE(Find(scheme, "узел 7")->item->toolTip().startsWith("Узел 7, конечный:"));

  // The run reads them as typed.
  form.activateWindow();
  TypeInto(form.edit_ntests, "50");
  EXPECT_TRUE(Calculate().empty());
  // These are the numbers the run converted from the fields, so the check goes beyond the texts.
  EXPECT_EQ(state.jstart(), 5);
  EXPECT_EQ(state.jend(), 7);
}

// One typed intensity under one decimal separator. A case with a box has NaN in stored, which is
// not compared, since NaN is not equal even to itself.
struct RateCase {
  const char* name;
  char separator;
  const char* typed;
  double stored;    // NaN: refused
  const char* box;  // the error box text, or nullptr
  friend void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }
};

// With the comma as separator the point is not accepted in its place: "0.5" is refused like any
// other text that is not a number.
const RateCase kRateCases[] = {
    {"Point", '.', "0.000123", 0.000123, nullptr},
    {"Comma", ',', "1,5E-5", 1.5e-5, nullptr},
    {"CommaRefusesPoint", ',', "0.5", NAN, "'0.5' is not a valid floating point value."},
    {"NotANumber", '.', "abc", NAN, "'abc' is not a valid floating point value."},
};

class SchemeRateTest : public SchemeWindowTest, public testing::WithParamInterface<RateCase> {};

TEST_P(SchemeRateTest, NodeIntensityThroughTheDialog) {
  const RateCase& c = GetParam();
  DecimalSeparator = QLatin1Char(c.separator);
  // A known value set before the window opens, so that the text offered in the dialog is
  // predictable: 2.5E-5, or 2,5E-5 with the comma.
  node_rates[3] = 2.5e-5;
  Tform_scheme* scheme = OpenScheme();
  ASSERT_NE(scheme, nullptr);
  int notified = 0;
  QObject::connect(&network_events(), &NetworkEvents::changed, scheme, [&] { ++notified; });

  QString offered;
  QString label;
  // Two modal windows can follow each other here. This answers the input dialog, and CaptureBoxes
  // below takes the error box that a refused text brings up.
  Answer dialog([&] {
    auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    // The name check keeps the text from being typed into some other dialog.
    if (!box || box->objectName() != "dialog_node_rate") return false;
    offered = box->textValue();
    label = box->labelText();
    auto* edit = box->findChild<QLineEdit*>();
    // The dialog comes up with the current value, and the typed text has to replace it, not be
    // added to it.
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromUtf8(c.typed));
    QTest::keyClick(edit, Qt::Key_Return);
    return true;
  });
  const auto boxes = CaptureBoxes([&] { ChooseFromNodeMenu(scheme, 3, "&Интенсивность отказа…"); });
  ASSERT_TRUE(dialog.Done());
  EXPECT_EQ(label, "Интенсивность отказа узла 3:");
  EXPECT_EQ(offered, c.separator == ',' ? "2,5E-5" : "2.5E-5");
  if (c.box) {
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.box);
    EXPECT_EQ(node_rates[3], 2.5e-5);
    EXPECT_EQ(notified, 0);
  } else {
    EXPECT_TRUE(boxes.empty());
    // Compared exactly: "1,5E-5" must give the very double that the literal 1.5e-5 is.
    EXPECT_EQ(node_rates[3], c.stored);
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(Find(scheme, "узел 3")->item->toolTip().endsWith(FloatToStr(c.stored)));
  }
}

INSTANTIATE_TEST_SUITE_P(Separators, SchemeRateTest, testing::ValuesIn(kRateCases),
                         [](const auto& info) { return info.param.name; });

// "Интенсивность восстановления…" of a node's and a link's menu: typed in its dialog and
// stored for the availability analysis; a negative one refused naming the element.
TEST_F(SchemeWindowTest, RepairIntensityOfANodeAndALinkThroughTheMenu) {
  const RepairIntensities saved = repair_intensities;
  // Emptied, so that the set flags checked below can come from this test alone; the copy above is
  // put back at the end.
  repair_intensities = RepairIntensities();
  Tform_scheme* scheme = OpenScheme();
  ASSERT_NE(scheme, nullptr);
  // Makes the callback for an Answer. The label is held by reference, so it is declared outside
  // the blocks and is read after the dialog has closed.
  auto answer = [](const char* typed, QString& label) {
    return [typed, &label] {
      auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      if (!box || box->objectName() != "dialog_repair_intensity") return false;
      label = box->labelText();
      auto* edit = box->findChild<QLineEdit*>();
      edit->selectAll();
      QTest::keyClicks(edit, QString::fromUtf8(typed));
      QTest::keyClick(edit, Qt::Key_Return);
      return true;
    };
  };
  const QString entry = "Интенсивность восстановления…";
  QString label;
  {
    // Each Answer has its own block and is gone before the next dialog is opened.
    Answer dialog(answer("0.25", label));
    EXPECT_TRUE(CaptureBoxes([&] { ChooseFromNodeMenu(scheme, 3, entry); }).empty());
    ASSERT_TRUE(dialog.Done());
  }
  EXPECT_EQ(label, "Интенсивность восстановления (узел 3):");
  EXPECT_EQ(repair_intensities.Node(3), 0.25);
  {
    Answer dialog(answer("0", label));
    ChooseFromMenu(scheme, scheme->scheme_view->LinkPoint(0, 1), entry);
    ASSERT_TRUE(dialog.Done());
  }
  EXPECT_EQ(label, "Интенсивность восстановления (связь 1-0):");
  // Zero is a value a user may set, so the flag has to tell it from a link with nothing set. The
  // flag is kept with the larger node first, as the label says 1-0, while Link() is asked with the
  // smaller first.
  EXPECT_TRUE(repair_intensities.link_set[1][0]);
  EXPECT_EQ(repair_intensities.Link(0, 1), 0);
  {
    Answer dialog(answer("-1", label));
    const auto boxes = CaptureBoxes([&] { ChooseFromNodeMenu(scheme, 4, entry); });
    ASSERT_TRUE(dialog.Done());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "Интенсивность восстановления элемента «узел 4» должна быть "
              "конечным числом не меньше 0.");
    EXPECT_FALSE(repair_intensities.node_set[4]);
  }
  repair_intensities = saved;
}

// The items of a graphics scene are not widgets, so the view's accessible interface has to offer
// them itself: the ten nodes first, then the fourteen links of the extended topology.
TEST_F(SchemeWindowTest, EveryNodeAndLinkHasAnAccessibleName) {
  QTest::mouseClick(form.CheckBox2, Qt::LeftButton);
  Tform_scheme* scheme = OpenScheme();
  ASSERT_NE(scheme, nullptr);
  QAccessibleInterface* view = QAccessible::queryAccessibleInterface(scheme->scheme_view);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->childCount(), 10 + 14);
  std::vector<QString> names;
  for (int i = 0; i < view->childCount(); ++i) {
    QAccessibleInterface* child = view->child(i);
    ASSERT_NE(child, nullptr);
    // A screen reader walks the tree both ways, so the index and the parent must agree with
    // child(i).
    EXPECT_EQ(view->indexOfChild(child), i);
    EXPECT_EQ(child->parent(), view);
    EXPECT_FALSE(child->rect().isEmpty());
    names.push_back(child->text(QAccessible::Name));
  }
  for (int n = 0; n < kNodeCount; ++n) EXPECT_EQ(names[n], QStringLiteral("узел %1").arg(n));
  // Links follow the nodes in the order of their pairs, so index 10 is the first link and the last
  // child is 8–9.
  EXPECT_EQ(names[10], "связь 0–1");
  EXPECT_EQ(names[11], "связь 0–7");
  EXPECT_EQ(names.back(), "связь 8–9");
  EXPECT_TRUE(view->child(3)->text(QAccessible::Description).startsWith("Узел 3"));

  // The links table names its rows.
  EXPECT_EQ(scheme->links_table->item(0, 0)->data(Qt::AccessibleTextRole).toString(),
            "связь 0–1: двусторонняя");
  // Row 1 is a pair without a link: the table lists absent links too, whereas the picture has
  // items only for existing ones.
  EXPECT_EQ(scheme->links_table->item(1, 0)->data(Qt::AccessibleTextRole).toString(),
            "связь 0–2: нет");
}

TEST_F(SchemeWindowTest, SavesThePictureAsPngAndSvg) {
  Tform_scheme* scheme = OpenScheme();
  ASSERT_NE(scheme, nullptr);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());

  const QString png = dir.filePath("схема.png");
  scheme->SaveImage(png);
  QImage image(png);
  ASSERT_FALSE(image.isNull());
  // Twice the 380 by 390 of the vector formats checked below, that is two pixels a unit.
  EXPECT_EQ(image.size(), QSize(760, 780));
  // The corner outside the drawing must be opaque white and not transparent.
  EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));

  // Through the button and its file dialog, the suffix from the chosen filter.
#ifdef VELMARIN_SVG
  const QString vector_filter = "SVG (*.svg)";
#else
  const QString vector_filter = "PDF (*.pdf)";  // no Qt SVG on Windows
#endif
  // The name is typed without an extension, so the file found below proves that the chosen filter
  // supplied it.
  const FileDialogRun run = AnswerFileDialog(dir.filePath("сеть"), vector_filter, [&] {
    QTest::mouseClick(scheme->btn_save_image, Qt::LeftButton);
  });
  EXPECT_EQ(run.dialogs, 1);
  EXPECT_EQ(run.title, "Сохранить изображение");
  EXPECT_EQ(run.filters, QStringList({"PNG (*.png)", vector_filter}));
  EXPECT_EQ(run.proposed_name, "схема.png");
  EXPECT_TRUE(run.boxes.empty());
#ifndef VELMARIN_SVG
  QFile pdf(dir.filePath("сеть.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  const QByteArray pdf_bytes = pdf.readAll();
  EXPECT_TRUE(pdf_bytes.startsWith("%PDF-"));
  // Takes the page size from the PDF's own page entry, in points. Half a point is allowed below,
  // as the size may be rounded.
  const QRegularExpressionMatch page = QRegularExpression(R"(/MediaBox \[0 0 ([\d.]+) ([\d.]+)\])")
                                           .match(QString::fromLatin1(pdf_bytes));
  ASSERT_TRUE(page.hasMatch());
  EXPECT_NEAR(page.captured(1).toDouble(), 380, 0.5) << "one page, a point a unit";
  EXPECT_NEAR(page.captured(2).toDouble(), 390, 0.5);
  // The point is x = 380, y = 2 * (180 - 135 - 16) = 58 in pixels, or 190 and 29 in units.
  EXPECT_NE(image.pixelColor(QPoint(380, 2 * (180 - 135 - 16))), QColor(Qt::white));
#else
  QFile svg(dir.filePath("сеть.svg"));
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  EXPECT_TRUE(svg.readAll().contains("<title>Схема сети</title>"));
  QSvgRenderer renderer(dir.filePath("сеть.svg"));
  ASSERT_TRUE(renderer.isValid());
  EXPECT_EQ(renderer.viewBoxF(), QRectF(0, 0, 380, 390));
  // Drawn as the PNG is: the node 0 outline at the same place.
  QImage drawn(760, 780, QImage::Format_ARGB32);
  drawn.fill(Qt::white);
  QPainter painter(&drawn);
  renderer.render(&painter);
  painter.end();
  const QPoint node_0_edge(380, 2 * (180 - 135 - 16));
  EXPECT_NE(drawn.pixelColor(node_0_edge), QColor(Qt::white));
  EXPECT_NE(image.pixelColor(node_0_edge), QColor(Qt::white));
#endif

  const QString nowhere = dir.filePath("нет/схема.png");
  // This direct call has no window event around it, so HandleEvent supplies the step that turns
  // the failure into a box. The folder in the path does not exist.
  const auto boxes = CaptureBoxes([&] { HandleEvent([&] { scheme->SaveImage(nowhere); }); });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Не удалось сохранить изображение в файл " + nowhere + ".");

  // Any other extension is refused and nothing is written.
  const QString gif = dir.filePath("схема.gif");
  // The typed name has an extension of its own, which the filter does not replace, so the refusal
  // has to come from the window.
  const FileDialogRun refused =
      AnswerFileDialog(gif, [&] { QTest::mouseClick(scheme->btn_save_image, Qt::LeftButton); });
  ASSERT_EQ(refused.boxes.size(), 1u);
  EXPECT_EQ(refused.boxes[0].text, "Не удалось сохранить изображение в файл " + gif +
                                       ": тип файла задаётся расширением .png или ." +
                                       SchemeVectorSuffix() + ".");
  EXPECT_FALSE(QFile::exists(gif));
}

TEST_F(SchemeWindowTest, TintsTheNodesByTheirImportanceFromTheExactAnalysis) {
  FreshExtendedNetwork();
  Tform_scheme* scheme = OpenScheme();
  ASSERT_NE(scheme, nullptr);
  EXPECT_FALSE(Tinted(scheme));
  EXPECT_EQ(Find(scheme, "узел 0")->fill, QColor(124, 214, 124)) << "the start node's own colour";

  // The values shown in the analysis window are the reference for the tint: the scheme must hold
  // the same numbers, not figures of its own.
  const std::vector<double> table = ExactAnalysis();
  ASSERT_TRUE(Tinted(scheme));
  QAccessibleInterface* view = QAccessible::queryAccessibleInterface(scheme->scheme_view);
  ASSERT_NE(view, nullptr);
  for (int n = 0; n < kNodeCount; ++n) {
    SCOPED_TRACE(n);
    const TSchemeView::Item* node = Find(scheme, QStringLiteral("узел %1").arg(n));
    ASSERT_FALSE(std::isnan(table[static_cast<std::size_t>(n)]));
    // The window shows 6 significant digits.
    EXPECT_NEAR(node->importance, table[static_cast<std::size_t>(n)], 5e-6 * node->importance);
    const QString said = "значимость по точному расчёту " + FloatToStr(node->importance);
    EXPECT_TRUE(node->item->toolTip().contains(said)) << node->item->toolTip().toStdString();
    EXPECT_TRUE(view->child(n)->text(QAccessible::Description).contains(said));
    // The number stays readable on its fill.
    auto* label = dynamic_cast<QGraphicsSimpleTextItem*>(node->item->childItems().at(0));
    ASSERT_NE(label, nullptr);
    // Lightness runs from 0 to 1, so a difference above 0.4 means that a dark fill needs a light
    // number and a light fill a dark one.
    EXPECT_GT(std::abs(label->brush().color().lightnessF() - node->fill.lightnessF()), 0.4);
  }
  // Darker is more important, in the table's order.
  const auto lightness = [&](int n) {
    return Find(scheme, QStringLiteral("узел %1").arg(n))->fill.lightnessF();
  };
  for (int a = 0; a < kNodeCount; ++a)
    for (int b = 0; b < kNodeCount; ++b) {
      if (table[static_cast<std::size_t>(a)] > table[static_cast<std::size_t>(b)]) {
        // Less or equal, since two close importances can end up with the same colour; the reverse
        // order is what must not happen.
        EXPECT_LE(lightness(a), lightness(b)) << a << " before " << b;
      }
    }
  std::vector<int> by_darkness(kNodeCount);
  std::iota(by_darkness.begin(), by_darkness.end(), 0);
  std::sort(by_darkness.begin(), by_darkness.end(),
            [&](int a, int b) { return lightness(a) < lightness(b); });
  // The two darkest are nodes 0 and 8 in either order: they are the ends, so each path contains
  // both.
  EXPECT_EQ(std::min(by_darkness[0], by_darkness[1]), 0);
  EXPECT_EQ(std::max(by_darkness[0], by_darkness[1]), 8);
  EXPECT_LT(lightness(by_darkness[1]), lightness(by_darkness[2]));
  // The whole range has to be wide enough to be seen, not merely ordered.
  EXPECT_LT(lightness(by_darkness[0]) + 0.3, lightness(by_darkness.back()));
  // The start and end keep their roles in the text; their shapes stay.
  EXPECT_TRUE(Find(scheme, "узел 0")->item->toolTip().startsWith("Узел 0, начальный:"));
  EXPECT_TRUE(Find(scheme, "узел 8")->item->toolTip().startsWith("Узел 8, конечный:"));
}

TEST_F(SchemeWindowTest, TheTintGoesWhenTheNetworkOrTheNodesChange) {
  // The lambdas are only stored here and run one by one in the loop, each on a network that has
  // just been analysed.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"a stored table edit", [&] { EditInGrid(0, 9, 1); }},
      {"the topology switch", [&] { QTest::mouseClick(form.CheckBox2, Qt::LeftButton); }},
      {"another end node", [&] { TypeInto(form.edit_jend, "9"); }},
      {"a node intensity in the tables",
       [&] {
         node_rates[3] *= 2;
         NotifyNetworkChanged();
       }},
  };
  Tform_scheme* scheme = OpenScheme();
  ASSERT_NE(scheme, nullptr);
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    // Undoes an earlier change of the links or the end node, and the new analysis covers the
    // doubled intensity, so the cases do not depend on one another.
    FreshExtendedNetwork();
    ExactAnalysis();
    ASSERT_TRUE(Tinted(scheme));
    change();
    EXPECT_FALSE(Tinted(scheme));
  }
  // Back to the nodes analysed, the record holds again.
  FreshExtendedNetwork();
  ExactAnalysis();
  TypeInto(form.edit_jend, "9");
  EXPECT_FALSE(Tinted(scheme));
  TypeInto(form.edit_jend, "8");
  // The tint returns without a new analysis: the results are kept while the end node differs and
  // are shown again when it matches.
  EXPECT_TRUE(Tinted(scheme));
}

}  // namespace
