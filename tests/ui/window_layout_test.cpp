// The main window as laid out: every control's place, size and text, the tab order,
// the menu and its shortcuts, resizing, and the about box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "app/mfUnit.h"
#include "tests/support/printers.h"
#include "ui/abfUnit.h"

namespace {

// One expected control: the test looks it up by object name, compares its geometry with the four
// numbers and its caption or content with the last field.
struct Placed {
  const char* name;
  int left, top, width, height;
  const char* text;  // nullptr: not checked
};

// Places relative to the control's container.
const Placed kBand[] = {
    {"Label1", 8, 20, 86, 13, "Начальный узел:"},
    {"Label2", 8, 44, 79, 13, "Конечный узел:"},
    {"Label3", 8, 68, 102, 13, "Количество опытов:"},
    {"Label4", 8, 92, 103, 13, "Количество интерв.:"},
    {"edit_jstart", 136, 16, 44, 21, "0"},
    {"edit_jend", 136, 40, 44, 21, "8"},
    {"edit_ntests", 136, 64, 45, 21, "6000"},
    {"edit_nbars", 136, 88, 45, 21, "20"},
    {"Label7", 216, 16, 26, 13, "Tmin:"},
    {"Label8", 216, 36, 29, 13, "Tmax:"},
    {"Label9", 216, 96, 25, 13, "Trep:"},
    {"Label10", 216, 116, 13, 13, "Kr:"},
    {"text_Tmin", 248, 16, 122, 16, "0"},
    {"text_Tmax", 248, 36, 122, 16, "0"},
    {"text_Trep", 248, 96, 122, 16, "0"},
    {"text_Kr", 248, 116, 122, 16, "0"},
    {"CheckBox1", 216, 56, 253, 21, "интенсивность восстановления по эксп. зак."},
    {"CheckBox2", 216, 76, 177, 17, "С дополнительными связями"},
    {"Label5", 380, 16, 16, 13, "Tc:"},
    {"text_Tc", 412, 16, 122, 16, "0"},
    {"edit_repair_speed", 472, 56, 81, 21, "0.001"},
    {"btnModeling", 424, 96, 105, 25, "Расчитать"},
    {"ConnectivityTable", 0, 64, 234, 234, nullptr},
    {"Label12", 240, 68, 105, 13, "Интенс. отк. связей:"},
    {"edit_frtie", 360, 64, 61, 21, "0"},
    {"Button1", 428, 64, 100, 25, "Обновить"},
};

// QWidget has no text accessor of its own, so the kinds are tried in turn; push buttons and check
// boxes both answer as QAbstractButton. Any other kind gives an empty string, so a row that
// expects words from it fails instead of passing unnoticed.
QString TextOf(QWidget* w) {
  if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
  if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
  return {};
}

class WindowLayout : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so no test measures a window that was
  // never exposed.
  void SetUp() override {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  }
  // gtest builds a new fixture for each test, so a resize or page change in one test does not
  // reach the next.
  TForm1 form{nullptr};
};

TEST_F(WindowLayout, ControlsStandWhereTheLayoutPutsThem) {
  EXPECT_EQ(form.objectName(), "Form1");
  EXPECT_EQ(form.windowTitle(), "Velmarin");
  EXPECT_EQ(form.size(), QSize(609, 428));
  for (const Placed& p : kBand) {
    // The search goes through all descendants, so controls on the page not currently shown are
    // found too. The assertion below stops the test before a missing control is dereferenced.
    auto* w = form.findChild<QWidget*>(p.name);
    ASSERT_NE(w, nullptr) << p.name;
    EXPECT_EQ(w->geometry(), QRect(p.left, p.top, p.width, p.height)) << p.name;
    if (p.text) {
      EXPECT_EQ(TextOf(w), QString::fromUtf8(p.text)) << p.name;
    }
  }
  EXPECT_EQ(form.PageControl1->count(), 2);
  EXPECT_EQ(form.PageControl1->tabText(0), "Расчеты");
  EXPECT_EQ(form.PageControl1->tabText(1), "Таблицы");
  EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheet1);
  EXPECT_EQ(form.GroupBox1->height(), 141);
  EXPECT_EQ(form.GroupBox1->title(), "");
  EXPECT_EQ(form.edit_nbars->maxLength(), 3);
  EXPECT_EQ(form.edit_jstart->inputMask(), "0");  // one optional digit, blank " "
}

TEST_F(WindowLayout, OpensCentredOnTheDesktop) {
  const QRect desktop = form.screen()->availableGeometry();
  // The frame is measured, title bar included. The tolerance absorbs rounding of odd and even
  // sizes: an offset of (1, 1) has length 2 and passes, (2, 1) has length 3 and fails.
  const QPoint offset = form.frameGeometry().center() - desktop.center();
  EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
}

TEST_F(WindowLayout, ResultTextsAreCentredBevelledAndTakeNoFocus) {
  for (TStaticText* t :
       {form.text_Tc, form.text_Tmin, form.text_Tmax, form.text_Trep, form.text_Kr}) {
    EXPECT_EQ(t->alignment(), Qt::AlignCenter) << t->objectName().toStdString();
    EXPECT_EQ(t->frameShape(), QFrame::Panel);
    EXPECT_EQ(t->focusPolicy(), Qt::NoFocus);
  }
}

// The window has to be active first, because without an active window there is no focus widget to
// send keys to. Each Tab goes to the control the previous one reached, so one wrong step also
// upsets the steps after it. The repair speed field comes before CheckBox2 although it stands
// later in kBand.
TEST_F(WindowLayout, TabWalksTheBandInItsOrderFromTheCalculateButton) {
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  EXPECT_EQ(QApplication::focusWidget(), form.btnModeling);
  const char* order[] = {"edit_jstart", "edit_jend",         "edit_ntests", "edit_nbars",
                         "CheckBox1",   "edit_repair_speed", "CheckBox2"};
  for (const char* next : order) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), next);
  }
}

// A buddy ties the label to its field; the accessible name is the label's text without the colon,
// as "Tc:" on Label5 becomes "Tc" on text_Tc.
TEST_F(WindowLayout, FieldsCarryTheirLabelsForScreenReaders) {
  EXPECT_EQ(form.Label1->buddy(), form.edit_jstart);
  EXPECT_EQ(form.Label12->buddy(), form.edit_frtie);
  EXPECT_EQ(form.edit_ntests->accessibleName(), "Количество опытов");
  EXPECT_EQ(form.text_Tc->accessibleName(), "Tc");
}

TEST_F(WindowLayout, MenuHasExitAndAbout) {
  const auto menus = form.MainMenu1->actions();
  ASSERT_EQ(menus.size(), 4);
  EXPECT_EQ(menus[0]->text(), "&Файл");
  EXPECT_EQ(menus[1]->text(), "&Правка");
  EXPECT_EQ(menus[2]->text(), "&Анализ");
  EXPECT_EQ(menus[3]->text(), "&?");
  EXPECT_EQ(form.N3->text(), "В&ыход");
  EXPECT_EQ(form.N3->shortcut(), QKeySequence(Qt::ALT | Qt::Key_X));
  EXPECT_EQ(form.N4->text(), "О &программе");
  EXPECT_EQ(form.N4->shortcut(), QKeySequence(Qt::Key_F1));
}

TEST_F(WindowLayout, MenuCommandsHaveTheirTextsAndDistinctShortcuts) {
  const struct {
    QAction* action;
    const char* text;
    QKeySequence shortcut;
  } rows[] = {
      {form.action_open_network, "&Открыть сеть…", QKeySequence(Qt::CTRL | Qt::Key_O)},
      {form.action_save_network, "&Сохранить сеть…", QKeySequence(Qt::CTRL | Qt::Key_S)},
      {form.action_save_chart, "Сохранить &график…", QKeySequence()},
      {form.action_copy_results, "&Копировать результаты",
       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
      {form.N3, "В&ыход", QKeySequence(Qt::ALT | Qt::Key_X)},
      {form.action_exact_analysis, "&Точный расчёт…", QKeySequence(Qt::CTRL | Qt::Key_E)},
      {form.action_network_scheme, "&Схема сети…", QKeySequence(Qt::CTRL | Qt::Key_M)},
      {form.N4, "О &программе", QKeySequence(Qt::Key_F1)},
  };
  // Collects the shortcuts met so far, since Qt treats a sequence shared by two enabled actions as
  // ambiguous and triggers neither. Empty sequences are skipped before the check, so several
  // commands may go without a shortcut.
  QList<QKeySequence> seen;
  for (const auto& row : rows) {
    EXPECT_EQ(row.action->text(), QString::fromUtf8(row.text));
    EXPECT_EQ(row.action->shortcut(), row.shortcut) << row.text;
    if (row.shortcut.isEmpty()) continue;
    EXPECT_FALSE(seen.contains(row.shortcut)) << row.text;
    seen.append(row.shortcut);
  }
  // Seven entries: two commands, a separator, two commands, a separator, and the exit command
  // last.
  const auto file_items = form.N1->actions();
  ASSERT_EQ(file_items.size(), 7);
  EXPECT_TRUE(file_items[2]->isSeparator());
  EXPECT_TRUE(file_items[5]->isSeparator());
  EXPECT_EQ(file_items[6], form.N3);
}

TEST_F(WindowLayout, ResizingStretchesTheBandAndGivesTheChartTheRest) {
  // Larger than the minimum size in both directions, so the stretching parts must grow. Pending
  // layout events are processed before anything is measured.
  form.resize(900, 700);
  QApplication::processEvents();
  EXPECT_EQ(form.GroupBox1->height(), 141);
  EXPECT_EQ(form.GroupBox1->width(), form.TabSheet1->width());
  EXPECT_EQ(form.bgChart->geometry().top(), 141);
  EXPECT_EQ(form.bgChart->width(), form.TabSheet1->width());
  // QRect::bottom() is top + height - 1, so a chart that reaches the page's lower edge ends at
  // height - 1. The band fills rows 0 to 140, which is why the chart starts at 141.
  EXPECT_EQ(form.bgChart->geometry().bottom(), form.TabSheet1->height() - 1);
  EXPECT_EQ(form.btnModeling->geometry(), QRect(424, 96, 105, 25));  // keeps its place

  // The second page is measured only after it has become current and its events have run. There
  // the upper grid follows the page width, while the matrix and the button keep their places.
  form.PageControl1->setCurrentIndex(1);
  QApplication::processEvents();
  EXPECT_EQ(form.jfrTable->geometry(), QRect(0, 0, form.TabSheet2->width(), 62));
  EXPECT_EQ(form.ConnectivityTable->geometry(), QRect(0, 64, 234, 234));
  EXPECT_EQ(form.Button1->geometry(), QRect(428, 64, 100, 25));
}

// The about box opens modally from F1 and closes with its button or its close button.
class AboutBox : public WindowLayout {
 protected:
  void SetUp() override {
    WindowLayout::SetUp();
    // Points the global at this fixture's box, the same object OpenWithF1 expects to find as the
    // active modal widget.
    form_about = &about;
  }
  // Clears the global before the fixture destroys the box, so no dangling pointer is left for the
  // next test.
  void TearDown() override { form_about = nullptr; }
  // Presses F1 in the main window; `inside` runs while the box is up, then closes it.
  void OpenWithF1(const std::function<void()>& inside) {
    bool seen = false;
    // Armed before the key press, because the modal box runs its own event loop and keyClick
    // returns only once it is closed. The callback runs inside that loop, so `inside` has to close
    // the box or the test hangs.
    QTimer::singleShot(50, [&] {
      seen = QApplication::activeModalWidget() == &about;
      inside();
    });
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(form.edit_ntests, Qt::Key_F1);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(about.isVisible());
  }
  Tform_about about{nullptr};
};

TEST_F(AboutBox, LaidOutAsADialog) {
  EXPECT_EQ(about.objectName(), "form_about");
  EXPECT_EQ(about.windowTitle(), "О программе");
  EXPECT_EQ(about.btn_ok->text(), "ОК");
  EXPECT_EQ(about.btn_ok->geometry(), QRect(104, 80, 75, 25));
  EXPECT_EQ(about.StaticText1->geometry(), QRect(16, 24, 183, 17));
  // The constructor appends a space and the version to the text from the form's layout.
  EXPECT_EQ(about.StaticText3->text(), "Версия 1.0");  // the project version is 1.0
  EXPECT_EQ(about.StaticText4->text(), "");
  EXPECT_FALSE(about.isVisible());
}

TEST_F(AboutBox, OkButtonClosesIt) {
  OpenWithF1([&] {
    EXPECT_EQ(about.size(), QSize(294, 112));
    EXPECT_EQ(about.pos(), QPoint(247, 192));
    QTest::mouseClick(about.btn_ok, Qt::LeftButton);
  });
}

// Opens the same object twice, so closing must leave it fit to be shown again, and the main window
// must stay open throughout.
TEST_F(AboutBox, CloseButtonClosesIt) {
  OpenWithF1([&] { about.close(); });
  OpenWithF1([&] { QTest::keyClick(about.btn_ok, Qt::Key_Space); });
  EXPECT_TRUE(form.isVisible());
}

TEST_F(AboutBox, EnterOnTheButtonAndEscapeCloseIt) {
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    OpenWithF1([&] {
      about.btn_ok->setFocus();
      // Qt reports the main Enter key as Key_Return and the one on the number pad as Key_Enter
      // with the keypad modifier; both must press the button.
      QTest::keyClick(about.btn_ok, key,
                      key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    });
  }
  OpenWithF1([&] {
    // Escape is handled by a QShortcut, which responds only while its window is active.
    about.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
    QTest::keyClick(&about, Qt::Key_Escape);
  });
  EXPECT_TRUE(form.isVisible());
}

TEST_F(WindowLayout, MinimumSizeKeepsTheDesignedWindow) {
  EXPECT_EQ(form.minimumSize(), QSize(609, 428));
  // A request below the minimum is clamped in both directions, so 300 by 200 gives 609 by 428.
  form.resize(300, 200);
  EXPECT_EQ(form.size(), QSize(609, 428));
}

TEST_F(WindowLayout, AltXClosesTheWindowFromEitherTab) {
  for (int tab : {0, 1}) {
    // The same form serves both rounds, so it is shown again after the first one has closed it.
    form.show();
    form.PageControl1->setCurrentIndex(tab);
    QApplication::processEvents();
    QTest::keyClick(&form, Qt::Key_X, Qt::AltModifier);
    EXPECT_FALSE(form.isVisible()) << "tab " << tab;
  }
}

}  // namespace

namespace {

// QLineEdit::setText leaves the cursor at the end, which would scroll a long number to its last
// digits in this narrow field. Position 0 keeps the leading digits in view.
TEST(EditField, ShowsTheStartOfALongText) {
  TForm1 form(nullptr);
  form.show();
  form.edit_frtie->setText("0.0000002000");
  EXPECT_EQ(form.edit_frtie->cursorPosition(), 0);
}

}  // namespace
