// The tab "Улучшение сети" in the real analysis window: its tables equal the advisor on
// the network as stored, "Применить" leaves the tables as typing the two entries and
// pressing "Обновить" would (one undo step), and the next run with a fixed seed equals
// a run on the edited network; copy and save.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/mfUnit.h"
#include "calc/advisor.h"
#include "model/network_tables.h"
#include "platform/convert.h"
#include "platform/crt.h"
#include "tests/support/analysis_window.h"
#include "tests/support/error_box_capture.h"
#include "tests/support/file_dialog_driver.h"
#include "tests/support/saved_network.h"
#include "ui/advisor_tab.h"
#include "ui/analysis_window.h"
#include "ui/network_store.h"

namespace {

// Each test works on a real main window and the process-wide network tables. The helpers open the
// analysis window, click and type in it, and build the advisor input the expected figures are
// computed from.
class AdvisorTabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }

  // Ctrl+E; `inside` runs on the advisor tab, shown by a click on its tab, then Esc.
  void WithAdvisor(const std::function<void(Tform_analysis&, TAdvisorTab&)>& inside) {
    // The first callback opens the window and the second runs while it is up. The returned flag is
    // checked below, because a window that never opened would skip every check in `inside` without
    // a failure.
    const bool seen = WithAnalysisWindow(
        [&] {
          form.activateWindow();
          QTest::keyClick(form.edit_ntests, Qt::Key_E, Qt::ControlModifier);
        },
        [&](Tform_analysis& window) {
          auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("analysis_tabs"));
          auto* tab = window.findChild<TAdvisorTab*>(QStringLiteral("advisor_tab"));
          EXPECT_TRUE(tabs && tab);
          // EXPECT_TRUE does not stop the function, so this return keeps null pointers from being
          // used below.
          if (!tabs || !tab) return;
          const int index = tabs->indexOf(tab);
          EXPECT_EQ(tabs->tabText(index), "Улучшение сети");
          QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
                            tabs->tabBar()->tabRect(index).center());
          EXPECT_EQ(tabs->currentWidget(), tab);
          inside(window, *tab);
        });
    EXPECT_TRUE(seen);
  }

  static void ClickRow(QTableWidget* table, int row) {
    const QModelIndex index = table->model()->index(row, 0);
    // A row outside the view has its rectangle outside the viewport, where a click would miss it,
    // so the table scrolls first.
    table->scrollTo(index);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
  }

  // The key goes to whatever has the focus at that moment, which may be a cell editor rather than
  // the grid. Events are processed afterwards so that the key's effects are in place when the
  // caller looks.
  static void Key(Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget(), key);
    QApplication::processEvents();
  }
  void TypeIntoCell(int col, int row, const QString& text) {
    TStringGrid* grid = form.ConnectivityTable;
    const QModelIndex index = grid->model()->index(row, col);
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    // The focus is looked up again for each character: the first may open an editor that takes the
    // focus, and the rest must then go there.
    for (const QChar c : text) QTest::keyClicks(QApplication::focusWidget(), QString(c));
    Key(Qt::Key_Return);
  }

  // Copies the global tables as they are at the call, so it must be called after any change the
  // test wants included. The nodes 0 and 8 match the target the tab offers first.
  AdvisorInput Input(double t_star) const {
    AdvisorInput input;
    input.matrix = connectivity;
    for (int n = 0; n < kNodeCount; ++n) input.rates[n] = node_rates[n];
    input.link_rate = link_rate;
    input.start = 0;
    input.end = 8;
    input.t_star = t_star;
    return input;
  }

  // The run's three results after a run from a fixed random state.
  QStringList RunFrom(std::uint32_t state) {
    // Setting the same state before two runs gives both the same random numbers, so differing
    // results can only come from differing inputs.
    random_source.set_state(state);
    QTest::mouseClick(form.btnModeling, Qt::LeftButton);
    return {form.text_Tc->text(), form.text_Tmin->text(), form.text_Tmax->text()};
  }

  // Declared before the form, so it saves the tables before the form is built and restores them
  // after the form is destroyed.
  SavedNetwork saved_network;
  TForm1 form{nullptr};
};

TEST_F(AdvisorTabTest, TablesEqualTheAdvisorOnTheStoredNetwork) {
  WithAdvisor([&](Tform_analysis&, TAdvisorTab& tab) {
    EXPECT_EQ(tab.combo_advisor_target->currentText(), "Узлы 0 → 8");
    ASSERT_EQ(tab.combo_advisor_measure->count(), kAdvisorMeasures);
    EXPECT_FALSE(tab.btnApplyAdvice->isEnabled());
    QTest::mouseClick(tab.btnAdvise, Qt::LeftButton);
    // The time is read back from the field, so the expected figures use the same t* as the tab.
    const double t_star = StrToFloat(tab.edit_advisor_time->text());
    const AdvisorInput input = Input(t_star);
    // The links are measured once; the loop below only ranks them again for each measure, as
    // changing the combo box does in the tab.
    const AdvisorLinks links = MeasureLinks(input);
    for (int m = 0; m < kAdvisorMeasures; ++m) {
      SCOPED_TRACE(m);
      tab.combo_advisor_measure->setCurrentIndex(m);
      const Ranking ranking = RankLinks(links, static_cast<AdvisorMeasure>(m));
      // Ten nodes make 45 pairs, and the stored tree already links 9 of them, which leaves 36
      // candidates.
      ASSERT_EQ(tab.advisor_links->rowCount(), 36);
      for (int r = 0; r < 36; ++r) {
        // A ranking row holds an index into `candidates`, not the link itself. The label puts c.b
        // before c.a, an order the apply test relies on when it reads the ends back.
        const CandidateLink& c = links.candidates[ranking.rows[r].index];
        EXPECT_EQ(tab.advisor_links->item(r, 0)->text(), QStringLiteral("%1–%2").arg(c.b).arg(c.a));
        EXPECT_EQ(tab.advisor_links->item(r, 1)->text(), FloatToStr(ranking.rows[r].value));
        EXPECT_EQ(tab.advisor_links->item(r, 2)->text(), FloatToStr(ranking.rows[r].gain));
      }
      EXPECT_EQ(tab.advisor_link_pairs->rowCount(), 20);
      // The elements are those on the only path from 0 to 8: 4 nodes and 3 links.
      EXPECT_EQ(tab.advisor_elements->rowCount(), 7);
    }
    // Copy: the tables as tab-separated lines, numbers to 17 digits.
    tab.combo_advisor_measure->setCurrentIndex(0);
    QTest::mouseClick(tab.btnAdviceCopy, Qt::LeftButton);
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    const Ranking ranking = RankLinks(links, AdvisorMeasure::kMttf);
    const int header = static_cast<int>(
        lines.indexOf(QStringLiteral("Связь\tПоказатель со связью\tПрирост\tПрирост, %")));
    // indexOf gives -1 when the heading is missing, and the next line would then read the wrong
    // row. Position 0 fails too, since other lines must come before this table.
    ASSERT_GT(header, 0);
    const QStringList first = lines[header + 1].split(QLatin1Char('\t'));
    ASSERT_EQ(first.size(), 4);
    // Exact equality is meant: 17 significant digits are enough to restore the same double.
    EXPECT_EQ(StrToFloat(first[1]), ranking.rows[0].value);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("advice.csv"));
    const FileDialogRun run =
        AnswerFileDialog(path, [&] { QTest::mouseClick(tab.btnAdviceSave, Qt::LeftButton); });
    EXPECT_EQ(run.dialogs, 1);
    EXPECT_TRUE(run.boxes.empty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The saved file must hold the same first row as the copied text, with semicolons in place of
    // the tabs.
    EXPECT_TRUE(QString::fromUtf8(file.readAll())
                    .contains(lines[header + 1].split(QLatin1Char('\t')).join(QLatin1Char(';'))));
  });
}

TEST_F(AdvisorTabTest, ApplyStoresAsTypingTheEntriesAndUpdateWould) {
  const NetworkTables before = CurrentNetworkTables();
  // The -1 marks ends that were never read: an ASSERT inside the callback leaves only the
  // callback, so the check on `a` after it stops the test in that case.
  int a = -1;
  int b = -1;
  WithAdvisor([&](Tform_analysis& window, TAdvisorTab& tab) {
    QTest::mouseClick(tab.btnAdvise, Qt::LeftButton);
    ClickRow(tab.advisor_links, 0);
    ASSERT_TRUE(tab.btnApplyAdvice->isEnabled());
    const QStringList ends = tab.advisor_links->item(0, 0)->text().split(QStringLiteral("–"));
    b = ends[0].toInt();
    a = ends[1].toInt();
    // Kept from before the click, because the window recalculates later from the event loop; the
    // wait below ends when the text differs from this one.
    const QString mttf = window.text_exact_mttf->text();
    QTest::mouseClick(tab.btnApplyAdvice, Qt::LeftButton);
    // The tab and, once it has followed the store, the window show the network as
    // stored now.
    EXPECT_EQ(tab.advisor_links->rowCount(), 35);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.text_exact_mttf->text() != mttf; }));
  });
  ASSERT_GE(a, 0);
  const NetworkTables applied = CurrentNetworkTables();
  // A link is stored in both directions, so both entries must have become 1.
  EXPECT_EQ(applied.connectivity[a][b], 1);
  EXPECT_EQ(applied.connectivity[b][a], 1);
  EXPECT_EQ(form.edit_jstart->text(), "0");
  EXPECT_EQ(form.edit_jend->text(), "8");
  constexpr std::uint32_t kState = 12345;
  // Run while the advised link is still in the tables, before the undo takes it out; the run on
  // the typed network is compared with it at the end.
  const QStringList after_apply = RunFrom(kState);

  // One undo step puts the tables back.
  network_undo().stack.undo();
  EXPECT_TRUE(CurrentNetworkTables() == before);

  // Typing the two entries and "Обновить".
  form.activateWindow();
  // The analysis window had been active, so the main window must be active again before keys are
  // sent to it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  form.PageControl1->setCurrentIndex(1);
  // Grid positions are one above the node numbers, and the column comes first: entry [4][1] is
  // typed at column 2, row 5, and its mirror [1][4] at column 5, row 2.
  TypeIntoCell(b + 1, a + 1, QStringLiteral("1"));
  TypeIntoCell(a + 1, b + 1, QStringLiteral("1"));
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  EXPECT_TRUE(CurrentNetworkTables() == applied);
  form.PageControl1->setCurrentIndex(0);
  // Equal tables and an equal random state must give the same three result texts.
  EXPECT_EQ(RunFrom(kState), after_apply);
}

TEST_F(AdvisorTabTest, NetworkWithoutFreePairsSaysSo) {
  // The tree, every other entry a 2: no pair has both entries 0.
  NetworkTables full = CurrentNetworkTables();
  // A 2 makes an entry non-zero without making it a link, so no pair is free, yet the path from 0
  // to 8 keeps its 7 elements.
  for (int r = 0; r < kNodeCount; ++r)
    for (int c = 0; c < kNodeCount; ++c)
      if (full.connectivity[r][c] == 0) full.connectivity[r][c] = 2;
  StoreNetworkTables(full);
  WithAdvisor([&](Tform_analysis&, TAdvisorTab& tab) {
    QTest::mouseClick(tab.btnAdvise, Qt::LeftButton);
    EXPECT_EQ(tab.advisor_links->rowCount(), 0);
    EXPECT_EQ(tab.advisor_link_pairs->rowCount(), 0);
    EXPECT_EQ(tab.advisor_elements->rowCount(), 7);
    EXPECT_TRUE(tab.text_advisor_note->text().contains("Сеть уже полная"));
  });
}

TEST_F(AdvisorTabTest, BadTimeIsRefusedWithTheFieldFocused) {
  WithAdvisor([&](Tform_analysis&, TAdvisorTab& tab) {
    tab.edit_advisor_time->setText(QStringLiteral("-5"));
    // The box is modal and blocks inside the click, so it has to be read and closed while the
    // click is still running.
    const std::vector<CapturedBox> boxes =
        CaptureBoxes([&] { QTest::mouseClick(tab.btnAdvise, Qt::LeftButton); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Момент t* должен быть неотрицательным числом.");
    // The refusal comes before any calculation, so the table stays empty.
    EXPECT_EQ(tab.advisor_links->rowCount(), 0);
    EXPECT_EQ(QApplication::focusWidget(), tab.edit_advisor_time);
  });
}

TEST_F(AdvisorTabTest, TerminalsOfTheirTabAreATarget) {
  WithAdvisor([&](Tform_analysis& window, TAdvisorTab& tab) {
    QTabBar* bar = window.analysis_tabs->tabBar();
    const int advisor = window.analysis_tabs->indexOf(&tab);
    for (int i = 0; i < bar->count(); ++i) {
      // The tab is found by its title, so the test does not depend on the order of the tabs.
      if (bar->tabText(i) != "Терминалы") continue;
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
      QTest::mouseClick(window.terminal[3], Qt::LeftButton);
      QTest::mouseClick(window.terminal[5], Qt::LeftButton);
    }
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(advisor).center());
    // The checked boxes must survive the change of tab, as the advisor's second target is built
    // from them.
    EXPECT_TRUE(window.terminal[3]->isChecked() && window.terminal[5]->isChecked());
    ASSERT_EQ(tab.combo_advisor_target->count(), 2);
    tab.combo_advisor_target->setCurrentIndex(1);
    tab.combo_advisor_measure->setCurrentIndex(1);
    QTest::mouseClick(tab.btnAdvise, Qt::LeftButton);
    // The input still names the pair 0 and 8; setting `terminals` is what turns the expected
    // figures into those of the whole set.
    AdvisorInput input = Input(StrToFloat(tab.edit_advisor_time->text()));
    // Bits 0, 3, 5 and 8 give 1 + 8 + 32 + 256 = 297. Only 3 and 5 were clicked; the ends 0 and 8
    // belong to the set already.
    input.terminals = NodeSet((1u << 0) | (1u << 3) | (1u << 5) | (1u << 8));
    const AdvisorLinks links = MeasureLinks(input);
    // Must be the measure chosen above by index 1, or the rows would be compared in another order.
    const Ranking ranking = RankLinks(links, AdvisorMeasure::kConnectedAt);
    ASSERT_EQ(tab.advisor_links->rowCount(), 36);
    for (int r = 0; r < 36; ++r)
      EXPECT_EQ(tab.advisor_links->item(r, 1)->text(), FloatToStr(ranking.rows[r].value));
  });
}

}  // namespace
