// Every change of the network tables through the real windows: the Tables tab follows
// it cell by cell (typed texts kept, with the stored value named), and each change is
// one undo step that puts the tables back bit for bit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "app/mfUnit.h"
#include "model/network_events.h"
#include "model/network_links.h"
#include "model/network_tables.h"
#include "platform/convert.h"
#include "tests/support/answer.h"
#include "tests/support/error_box_capture.h"
#include "tests/support/file_dialog_driver.h"
#include "tests/support/saved_network.h"
#include "tests/support/typing.h"
#include "ui/network_store.h"
#include "ui/scheme_window.h"

namespace {

int PairRow(int a, int b) {
  for (int r = 0; r < kPairCount; ++r)
    if (PairAt(r).a == a && PairAt(r).b == b) return r;
  return -1;
}

// The window and the steps a user takes in it; public for the tables of cases.
class NetworkChangesTest : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    QObject::connect(&network_events(), &NetworkEvents::changed, &form, [this] { ++changes; });
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }

  void ShowTables(bool showing) { form.PageControl1->setCurrentIndex(showing ? 1 : 0); }
  void ClickUpdate() { QTest::mouseClick(form.Button1, Qt::LeftButton); }

  Tform_scheme* Scheme() {
    form.action_network_scheme->trigger();
    auto* scheme = form.findChild<Tform_scheme*>(QStringLiteral("form_scheme"));
    EXPECT_NE(scheme, nullptr);
    return scheme;
  }
  // Space on the pair's row of the scheme's table.
  void ToggleInScheme(int a, int b) {
    Tform_scheme* scheme = Scheme();
    scheme->links_table->setFocus();
    scheme->links_table->setCurrentCell(PairRow(a, b), 0);
    QTest::keyClick(scheme->links_table, Qt::Key_Space);
  }
  // The node's context menu in the scheme, its entry chosen with the mouse.
  void ChooseFromNodeMenu(int node, const QString& entry) {
    ChooseFromMenuAt(Scheme()->scheme_view->NodePoint(node), entry);
  }
  // The context menu of the scheme's point `at` (a node's, a link's).
  void ChooseFromMenuAt(QPoint at, const QString& entry) {
    Tform_scheme* scheme = Scheme();
    Answer menu([&] {
      auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!popup) return false;
      for (QAction* action : popup->actions())
        if (action->text() == entry)
          QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(action).center());
      return true;
    });
    QWidget* viewport = scheme->scheme_view->viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    EXPECT_TRUE(menu.Done());
  }
  void NodeRateInScheme(int node, const QString& typed) {
    TypeIntoSchemeDialog(
        [&] { ChooseFromNodeMenu(node, QStringLiteral("&Интенсивность отказа…")); }, typed);
  }
  // "Интенсивность восстановления…" of a node's menu, or of the link node-node2's.
  void RepairInScheme(int node, int node2, const QString& typed) {
    const QString entry = QStringLiteral("Интенсивность восстановления…");
    TypeIntoSchemeDialog(
        [&] {
          if (node2 < 0)
            ChooseFromNodeMenu(node, entry);
          else
            ChooseFromMenuAt(Scheme()->scheme_view->LinkPoint(node, node2), entry);
        },
        typed);
  }
  // Types into the input dialog that `open` shows and presses Enter.
  void TypeIntoSchemeDialog(const std::function<void()>& open, const QString& typed) {
    Answer dialog([&] {
      auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      if (!box) return false;
      auto* edit = box->findChild<QLineEdit*>();
      edit->selectAll();
      QTest::keyClicks(edit, typed);
      QTest::keyClick(edit, Qt::Key_Return);
      return true;
    });
    open();
    EXPECT_TRUE(dialog.Done());
  }
  // Saves these tables to a file and opens it, answering "Да" to a question.
  void OpenFileWith(const NetworkTables& tables) {
    const NetworkTables now = CurrentNetworkTables();
    WriteNetworkTables(tables);
    EXPECT_TRUE(AnswerFileDialog(dir.filePath("n.json"), [&] {
                  form.action_save_network->trigger();
                }).boxes.empty());
    WriteNetworkTables(now);
    changes = 0;
    AnswerFileDialog(dir.filePath("n.json"), [&] { form.action_open_network->trigger(); });
  }
  void Undo() { form.action_undo->trigger(); }
  void Redo() { form.action_redo->trigger(); }

  SavedNetwork saved_network;
  QTemporaryDir dir;
  TForm1 form{nullptr};
  int changes = 0;
};

// What a change from each source writes, and the cell of the Tables tab it shows in.
enum class Source { kSchemeLink, kSchemeNodeRate, kFileOpen, kTopologySwitch, kUndo };

struct FollowCase {
  const char* name;
  Source source;
  TStringGrid* TForm1::*grid;
  int col, row;
  const char* shown;   // the cell's text for the stored value after the change
  const char* stored;  // the stored value in the conflict tooltip
};

struct FollowParam {
  FollowCase change;
  bool showing;  // the Tables tab is showing while the change is made
  bool typed;    // a text was typed into the cell and not stored
  friend void PrintTo(const FollowParam& p, std::ostream* os) {
    *os << p.change.name << (p.showing ? ", tab showing" : ", tab hidden")
        << (p.typed ? ", typed" : ", untouched");
  }
};

const FollowCase kFollowCases[] = {
    {"SchemeLink", Source::kSchemeLink, &TForm1::ConnectivityTable, 6, 1, "1", "1"},
    {"SchemeNodeRate", Source::kSchemeNodeRate, &TForm1::jfrTable, 4, 1, "0.00030000000", "0.0003"},
    {"FileOpen", Source::kFileOpen, &TForm1::jfrTable, 4, 1, "0.00030000000", "0.0003"},
    {"TopologySwitch", Source::kTopologySwitch, &TForm1::ConnectivityTable, 8, 1, "1", "1"},
    {"Undo", Source::kUndo, &TForm1::ConnectivityTable, 6, 1, "0", "0"},
};

std::vector<FollowParam> FollowParams() {
  std::vector<FollowParam> params;
  for (const FollowCase& c : kFollowCases)
    for (const bool showing : {true, false})
      for (const bool typed : {false, true}) params.push_back({c, showing, typed});
  return params;
}

class TablesFollowTest : public NetworkChangesTest,
                         public ::testing::WithParamInterface<FollowParam> {
 protected:
  void Change(Source source) {
    switch (source) {
      case Source::kSchemeLink:
        ToggleInScheme(0, 5);
        break;
      case Source::kSchemeNodeRate:
        NodeRateInScheme(4, QStringLiteral("0.0003"));
        break;
      case Source::kFileOpen: {
        NetworkTables file = CurrentNetworkTables();
        file.node_rates[4] = 0.0003;
        OpenFileWith(file);
        break;
      }
      case Source::kTopologySwitch:
        form.CheckBox2->click();
        break;
      case Source::kUndo:
        Undo();
        break;
    }
  }
};

TEST_P(TablesFollowTest, TheTabShowsEveryChangeAndKeepsTypedTexts) {
  const FollowParam& p = GetParam();
  TStringGrid* grid = form.*(p.change.grid);
  ShowTables(true);
  if (p.change.source == Source::kUndo) ToggleInScheme(0, 5);  // the step to undo
  if (p.typed) TypeIntoCell(grid, p.change.col, p.change.row, "7");
  ShowTables(p.showing);
  changes = 0;
  Change(p.change.source);
  EXPECT_EQ(changes, 1) << "every window told once";

  // A file replaces the showing tab's texts, typed ones included; the tab's showing
  // writes every cell.
  const bool kept = p.typed && p.showing && p.change.source != Source::kFileOpen;
  if (!p.showing) {
    EXPECT_EQ(grid->Cells(p.change.col, p.change.row), p.typed ? "7" : p.change.shown)
        << "the hidden grid follows too";
    ShowTables(true);
  }
  if (kept) {
    EXPECT_EQ(grid->Cells(p.change.col, p.change.row), "7");
    EXPECT_TRUE(grid->IsMarked(p.change.col, p.change.row));
    EXPECT_EQ(grid->CellHint(p.change.col, p.change.row),
              QStringLiteral("Хранится значение %1, изменённое после ввода этого текста; "
                             "«Обновить» сохранит введённый текст")
                  .arg(p.change.stored));
    ClickUpdate();
    const bool rate = grid == form.jfrTable;
    EXPECT_EQ(rate ? node_rates[4] : connectivity[0][p.change.col - 1], 7);
  } else {
    EXPECT_EQ(grid->Cells(p.change.col, p.change.row), p.change.shown);
    EXPECT_FALSE(grid->IsMarked(p.change.col, p.change.row));
    EXPECT_EQ(grid->CellHint(p.change.col, p.change.row), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Sources, TablesFollowTest, ::testing::ValuesIn(FollowParams()),
                         [](const auto& info) {
                           return std::string(info.param.change.name) +
                                  (info.param.showing ? "_TabShowing" : "_TabHidden") +
                                  (info.param.typed ? "_Typed" : "_Untouched");
                         });

// Each kind of change is one step, named in the menu; undo and redo put the tables
// back bit for bit and tell every window once.
struct UndoCase {
  const char* name;
  friend void PrintTo(const UndoCase& c, std::ostream* os) { *os << c.name; }
  std::function<void(NetworkChangesTest&)> change;
  const char* step;
};

class UndoTest : public NetworkChangesTest, public ::testing::WithParamInterface<UndoCase> {};

TEST_P(UndoTest, UndoAndRedoPutTheTablesBackExactly) {
  const UndoCase& c = GetParam();
  node_rates[1] = 1.234567890123456e-5;  // more digits than the tab shows
  link_rate = 4e-12;
  const NetworkTables before = CurrentNetworkTables();
  const QString start_before = form.edit_jstart->text();
  EXPECT_FALSE(form.action_undo->isEnabled());
  c.change(*this);
  const NetworkTables after = CurrentNetworkTables();
  const QString start_after = form.edit_jstart->text();
  ASSERT_TRUE(form.action_undo->isEnabled());
  EXPECT_EQ(form.action_undo->text(), QStringLiteral("&Отменить: ") + c.step);
  EXPECT_EQ(form.action_redo->text(), "&Повторить");
  EXPECT_FALSE(form.action_redo->isEnabled());

  const int told = before == after ? 0 : 1;  // a start node is no table change
  for (int round = 0; round < 2; ++round) {
    changes = 0;
    Undo();
    EXPECT_EQ(changes, told) << "every window told once";
    EXPECT_TRUE(CurrentNetworkTables() == before);
    EXPECT_EQ(form.edit_jstart->text(), start_before);
    EXPECT_EQ(form.action_redo->text(), QStringLiteral("&Повторить: ") + c.step);
    EXPECT_EQ(form.action_undo->text(), "&Отменить");
    Redo();
    EXPECT_TRUE(CurrentNetworkTables() == after);
    EXPECT_EQ(form.edit_jstart->text(), start_after);
    EXPECT_EQ(changes, 2 * told);
  }
}

const UndoCase kUndoCases[] = {
    {"StoredTablesEdit",
     [](NetworkChangesTest& t) {
       t.ShowTables(true);
       TypeIntoCell(t.form.jfrTable, 2, 1, "0.5");
       t.ClickUpdate();
     },
     "интенсивность узла 2"},
    {"PastedBlockStored",
     [](NetworkChangesTest& t) {
       t.ShowTables(true);
       TStringGrid* grid = t.form.ConnectivityTable;
       grid->setFocus();
       grid->setCurrentCell(1, 3);  // entry [0][2]
       QApplication::clipboard()->setText("1\t1\n1\t1\n");
       QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
       t.ClickUpdate();
     },
     "таблицы"},
    {"SchemeLink", [](NetworkChangesTest& t) { t.ToggleInScheme(2, 8); }, "связь 2–8"},
    {"SchemeNodeRate", [](NetworkChangesTest& t) { t.NodeRateInScheme(6, "0.25"); },
     "интенсивность узла 6"},
    {"SchemeStartNode",
     [](NetworkChangesTest& t) { t.ChooseFromNodeMenu(3, QStringLiteral("&Начальный узел")); },
     "начальный узел 3"},
    {"FileOpen",
     [](NetworkChangesTest& t) {
       NetworkTables file = CurrentNetworkTables();
       file.connectivity = topology_extended;
       file.link_rate = 1e-12;
       t.OpenFileWith(file);
     },
     "открытие сети «n.json»"},
    {"SchemeNodeRepair", [](NetworkChangesTest& t) { t.RepairInScheme(3, -1, "0.25"); },
     "восстановление узла 3"},
    {"SchemeLinkRepair", [](NetworkChangesTest& t) { t.RepairInScheme(0, 1, "0"); },
     "восстановление связи 1-0"},
    {"FileOpenWithRepairs",
     [](NetworkChangesTest& t) {
       NetworkTables file = CurrentNetworkTables();
       file.repair.SetNode(4, 1e-5);
       file.repair.SetLink(2, 1, 0.5);
       t.OpenFileWith(file);
       EXPECT_EQ(repair_intensities.Node(4), 1e-5);
     },
     "открытие сети «n.json»"},
    {"TopologySwitch", [](NetworkChangesTest& t) { t.form.CheckBox2->click(); },
     "дополнительные связи"},
};

INSTANTIATE_TEST_SUITE_P(Changes, UndoTest, ::testing::ValuesIn(kUndoCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetworkChangesTest, EditMenuSitsBetweenFileAndAnalysisWithItsShortcuts) {
  const auto menus = form.MainMenu1->actions();
  ASSERT_GE(menus.size(), 3);
  EXPECT_EQ(menus[0]->text(), "&Файл");
  EXPECT_EQ(menus[1]->text(), "&Правка");
  EXPECT_EQ(menus[1]->menu(), form.menu_edit);
  EXPECT_EQ(menus[2]->text(), "&Анализ");
  EXPECT_EQ(form.menu_edit->actions(), QList<QAction*>({form.action_undo, form.action_redo}));
  EXPECT_EQ(form.action_undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
  EXPECT_EQ(form.action_redo->shortcuts(),
            QList<QKeySequence>({QKeySequence(Qt::CTRL | Qt::Key_Y),
                                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));

  // The keys from the main window and from the scheme window.
  ToggleInScheme(0, 4);
  ASSERT_EQ(connectivity[0][4], 1);
  QTest::keyClick(Scheme(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(connectivity[0][4], 0);
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  form.btnModeling->setFocus();
  QTest::keyClick(form.btnModeling, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(connectivity[0][4], 1);
  QTest::keyClick(form.btnModeling, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(form.btnModeling, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(connectivity[0][4], 1);
}

// Typing in the grids is no step: the texts stay typed, undo leaves them.
TEST_F(NetworkChangesTest, GridTypingIsNoUndoStep) {
  ShowTables(true);
  TypeIntoCell(form.jfrTable, 5, 1, "0.5");
  TypeIntoCell(form.ConnectivityTable, 2, 2, "3");
  EXPECT_FALSE(form.action_undo->isEnabled());
  ToggleInScheme(0, 9);
  Undo();
  EXPECT_EQ(connectivity[0][9], 0);
  EXPECT_EQ(form.jfrTable->Cells(5, 1), "0.5");
  EXPECT_TRUE(form.jfrTable->IsMarked(5, 1));
  EXPECT_EQ(form.ConnectivityTable->Cells(2, 2), "3");
  EXPECT_FALSE(form.action_undo->isEnabled());
}

// An opened file is undone like any change; the results on screen stay those of the run.
TEST_F(NetworkChangesTest, UndoAcrossAFileOpenLeavesTheResults) {
  QTest::mouseClick(form.btnModeling, Qt::LeftButton);
  const QString tc = form.text_Tc->text();
  const QString tip = form.text_Tc->toolTip();
  const NetworkTables before = CurrentNetworkTables();
  NetworkTables file = before;
  file.connectivity = topology_extended;
  file.node_rates[0] = 1e-12;
  OpenFileWith(file);
  ASSERT_TRUE(CurrentNetworkTables() == file);
  EXPECT_TRUE(form.CheckBox2->Checked());
  EXPECT_TRUE(form.text_Tc->toolTip().contains("другой сети"));
  ToggleInScheme(0, 9);
  Undo();
  Undo();
  EXPECT_TRUE(CurrentNetworkTables() == before);
  EXPECT_FALSE(form.CheckBox2->Checked()) << "the check box shows the base topology again";
  EXPECT_EQ(form.text_Tc->text(), tc);
  EXPECT_EQ(form.text_Tc->toolTip(), tip) << "the run's network again";
  Redo();
  EXPECT_TRUE(CurrentNetworkTables() == file);
  EXPECT_EQ(form.text_Tc->text(), tc);
}

// A long history: every one of 150 steps goes back.
TEST_F(NetworkChangesTest, HundredsOfStepsGoBack) {
  const NetworkTables before = CurrentNetworkTables();
  for (int i = 0; i < 150; ++i) ToggleInScheme(i % 9, 9);
  for (int i = 0; i < 150; ++i) Undo();
  EXPECT_TRUE(CurrentNetworkTables() == before);
  EXPECT_FALSE(form.action_undo->isEnabled());
}

}  // namespace
