// The main window's keys through real key events: F9 and "&Анализ" > "&Расчитать" run as
// the button does, Shift+F9 opens the analysis from every field, the scheme window
// passes the main window's keys on and closes with Esc, F10 and Alt with the keys of the
// Russian mnemonics reach the menus under a Latin layout, and Alt never types into a field.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "app/mfUnit.h"
#include "platform/menu_keys.h"
#include "tests/support/error_box_capture.h"
#include "tests/support/file_dialog_driver.h"
#include "tests/support/probe.h"
#include "tests/support/saved_network.h"
#include "tests/support/typing.h"
#include "tests/support/window_watch.h"
#include "ui/scheme_window.h"

namespace {

// Each test shows a fresh main window and sends key events to a chosen widget, then reads what
// came of them: the active popup, a newly shown window, the field's text or the computed value
// behind probe.Tc(). Zeroing Tc() before a key turns a positive value afterwards into proof that
// this key started a run. Shortcuts depend on the active window, so Activate() and OpenScheme()
// wait for activation before keys follow. saved_ is declared before form, so it is constructed
// before the window and destroyed after it.
class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }
  void TearDown() override {
    // A test may end with a menu still open, as the F10 one does; it is closed here, before the
    // window that owns it is destroyed.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }

  // Valid for 0 to 4 only, with no range check; the loops over the fields must keep to the same
  // five.
  QLineEdit* Fields(int i) const {
    QLineEdit* fields[] = {form.edit_jstart, form.edit_jend, form.edit_ntests, form.edit_nbars,
                           form.edit_repair_speed};
    return fields[i];
  }
  Tform_scheme* OpenScheme() {
    QTest::keyClick(&form, Qt::Key_M, Qt::ControlModifier);
    auto* scheme = form.findChild<Tform_scheme*>(QStringLiteral("form_scheme"));
    // The result may be null, so callers check it before use. The wait uses EXPECT because ASSERT
    // cannot stand in a function that returns a value.
    if (scheme) {
      EXPECT_TRUE(QTest::qWaitForWindowActive(scheme));
    }
    return scheme;
  }
  // As the window manager gives the focus back to a window after a box over it closed.
  static void Activate(QWidget* window) {
    window->activateWindow();
    // A failed ASSERT here leaves only this helper; the calling test goes on with the failure
    // recorded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }));
  }
  bool AnalysisShownBy(const std::function<void()>& action) {
    return WindowShownBy(QStringLiteral("form_analysis"), action);
  }

  SavedNetwork saved_;
  TForm1 form{nullptr};
  TForm1Probe probe{form};
};

TEST_F(KeyboardTest, RunEntrySitsFirstInTheAnalysisMenuWithF9) {
  EXPECT_EQ(form.action_calculate->text(), "&Расчитать");
  // text() returns a copy, so removing the mnemonic mark for the comparison leaves the action
  // unchanged.
  EXPECT_EQ(form.action_calculate->text().remove('&'), form.btnModeling->text());
  EXPECT_EQ(form.action_calculate->shortcut(), QKeySequence(Qt::Key_F9));
  EXPECT_EQ(form.menu_analysis->actions().value(0), form.action_calculate);
  EXPECT_EQ(form.action_exact_analysis->shortcuts(),
            (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_E),
                                 QKeySequence(Qt::SHIFT | Qt::Key_F9)}));
}

TEST_F(KeyboardTest, F9InEveryFieldRunsAndTheFocusStays) {
  for (int i = 0; i < 5; ++i) {
    // Without the reset, the run from the previous field would satisfy the check for this one.
    probe.Tc() = 0;
    Fields(i)->setFocus();
    EXPECT_TRUE(CaptureBoxes([&] { QTest::keyClick(Fields(i), Qt::Key_F9); }).empty());
    EXPECT_GT(probe.Tc(), 0) << Fields(i)->objectName().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), Fields(i));
    EXPECT_TRUE(form.btnModeling->isEnabled());
  }
}

TEST_F(KeyboardTest, MenuRunGivesTheButtonsErrorBoxAndFocus) {
  TypeInto(form.edit_ntests, "abc");
  const auto boxes = CaptureBoxes([&] { form.action_calculate->trigger(); });
  // Fatal, because the next line reads boxes[0].
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "'abc' is not a valid integer value.");
  EXPECT_EQ(QApplication::focusWidget(), form.edit_ntests);
  EXPECT_TRUE(form.btnModeling->isEnabled());
}

TEST_F(KeyboardTest, ShiftF9OpensTheAnalysisFromEveryFieldAndCtrlEFromTheButton) {
  for (int i = 0; i < 5; ++i) {
    // The previous pass opened another window, so the main one must be active again before its
    // shortcut can fire.
    Activate(&form);
    Fields(i)->setFocus();
    EXPECT_TRUE(AnalysisShownBy([&] { QTest::keyClick(Fields(i), Qt::Key_F9, Qt::ShiftModifier); }))
        << Fields(i)->objectName().toStdString();
  }
  Activate(&form);
  // The button is used for Ctrl+E because a line edit can take that key for itself, as a move to
  // the end of the line.
  form.btnModeling->setFocus();
  EXPECT_TRUE(
      AnalysisShownBy([&] { QTest::keyClick(form.btnModeling, Qt::Key_E, Qt::ControlModifier); }));
}

TEST_F(KeyboardTest, SchemePassesTheMainKeysOnAndClosesWithEscape) {
  Tform_scheme* scheme = OpenScheme();
  ASSERT_NE(scheme, nullptr);
  QWidget* inside = scheme->links_table;
  auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    // Earlier presses open dialogs and other windows, so every press first brings the scheme
    // window and its table back.
    Activate(scheme);
    inside->setFocus();
    QTest::keyClick(inside, key, modifiers);
  };
  EXPECT_EQ(AnswerFileDialog({}, [&] { press(Qt::Key_O, Qt::ControlModifier); }).title,
            "Открыть сеть");
  EXPECT_EQ(AnswerFileDialog({}, [&] { press(Qt::Key_S, Qt::ControlModifier); }).title,
            "Сохранить сеть");
  probe.Tc() = 0;
  press(Qt::Key_F9);
  EXPECT_GT(probe.Tc(), 0);
  EXPECT_TRUE(AnalysisShownBy([&] { press(Qt::Key_E, Qt::ControlModifier); }));
  EXPECT_TRUE(AnalysisShownBy([&] { press(Qt::Key_F9, Qt::ShiftModifier); }));

  // Esc proves something only if the window was still open after all the keys before it.
  ASSERT_TRUE(scheme->isVisible());
  Activate(scheme);
  QTest::keyClick(scheme->list_paths, Qt::Key_Escape);
  EXPECT_FALSE(scheme->isVisible());
  EXPECT_TRUE(form.isVisible());
}

TEST_F(KeyboardTest, F10OpensTheFileMenu) {
  form.edit_ntests->setFocus();
  QTest::keyClick(form.edit_ntests, Qt::Key_F10);
  EXPECT_EQ(QApplication::activePopupWidget(), form.N1);
  // The menu must open with an entry already current, so that the keyboard can go on from there.
  EXPECT_EQ(form.N1->activeAction(), form.action_open_network);
  EXPECT_EQ(form.edit_ntests->text(), "6000");
}

// Under a Latin layout Alt and the key of the Russian letter open its menu: Ф sits on A,
// А on F; "?" has no letter key.
TEST_F(KeyboardTest, AltWithTheKeyOfTheRussianMnemonicOpensItsMenu) {
  const struct {
    Qt::Key key;
    QMenu* menu;
  } rows[] = {{Qt::Key_A, form.N1}, {Qt::Key_F, form.menu_analysis}};
  for (const auto& row : rows) {
    form.edit_ntests->setFocus();
    // With everything selected, a letter that slipped through would replace the whole text,
    // turning "6000" into that one letter.
    form.edit_ntests->selectAll();
    QTest::keyClick(form.edit_ntests, row.key, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), row.menu) << row.menu->title().toStdString();
    EXPECT_EQ(form.edit_ntests->text(), "6000");
    // Closed inside the loop, so that the second row's check cannot meet the first row's menu.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }
}

TEST_F(KeyboardTest, AltThatOpensNothingTypesNothing) {
  for (QLineEdit* field : {form.edit_ntests, form.edit_repair_speed, form.edit_frtie}) {
    // The fields hold different texts, so each is compared with its own.
    const QString before = field->text();
    field->setFocus();
    field->selectAll();
    // Q carries the letter Й, which opens no menu here, and 1 carries no Russian letter, so both
    // ways of finding nothing are tried.
    QTest::keyClick(field, Qt::Key_Q, Qt::AltModifier);
    QTest::keyClick(field, Qt::Key_1, Qt::AltModifier);
    EXPECT_EQ(field->text(), before) << field->objectName().toStdString();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  }
  // Typing itself is untouched.
  TypeInto(form.edit_ntests, "qa1");
  // The same Q and 1 do get typed without Alt, so the unchanged texts above come from Alt and not
  // from a field that refuses them.
  EXPECT_EQ(form.edit_ntests->text(), "qa1");
}

// Inside the open menu the Latin key of a Russian letter chooses its entry: С sits on C.
TEST_F(KeyboardTest, LatinKeyInAnOpenMenuChoosesTheRussianEntry) {
  QTest::keyClick(form.edit_ntests, Qt::Key_F, Qt::AltModifier);
  ASSERT_EQ(QApplication::activePopupWidget(), form.menu_analysis);
  // The key goes to the menu itself, since an open popup takes the keyboard.
  QTest::keyClick(form.menu_analysis, Qt::Key_C);
  auto* scheme = form.findChild<Tform_scheme*>(QStringLiteral("form_scheme"));
  ASSERT_NE(scheme, nullptr);
  EXPECT_TRUE(scheme->isVisible());
  scheme->close();
}

TEST(RussianLetterOnKey, FollowsTheLayout) {
  // Punctuation keys are among the rows because Russian letters sit on them too: "[" gives Х and
  // "." gives Ю.
  const struct {
    int key;
    char16_t letter;
  } rows[] = {{Qt::Key_Q, u'Й'},        {Qt::Key_A, u'Ф'},           {Qt::Key_F, u'А'},
              {Qt::Key_X, u'Ч'},        {Qt::Key_BracketLeft, u'Х'}, {Qt::Key_Period, u'Ю'},
              {Qt::Key_QuoteLeft, u'Ё'}};
  for (const auto& row : rows) EXPECT_EQ(RussianLetterOnKey(row.key), QChar(row.letter)) << row.key;
  // 0x424 is the code of Ф itself, the key Qt reports under a Russian layout; it needs no
  // translation and gives a null QChar, as digits, function keys and Space do.
  for (int key : {int(Qt::Key_1), int(Qt::Key_F1), int(Qt::Key_Space), 0x424})
    EXPECT_TRUE(RussianLetterOnKey(key).isNull()) << key;
}

}  // namespace
