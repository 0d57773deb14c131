// The keys a line edit treats its own way on X11, checked on the xcb platform (the ctest
// case runs it in Xvfb): the fields keep Ctrl+E for the end of the line, and Shift+F9,
// F9, F10 and Alt with a Latin letter still reach the commands and menus from them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>

#include "app/mfUnit.h"
#include "tests/support/error_box_capture.h"
#include "tests/support/probe.h"
#include "tests/support/saved_network.h"
#include "tests/support/window_watch.h"

namespace {

class KeyboardX11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    form.show();
    InField();
  }
  void TearDown() override {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }
  // The trials field focused with its text selected, as after a click and Ctrl+A.
  void InField() {
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.edit_ntests->setFocus();
    form.edit_ntests->selectAll();
  }

  SavedNetwork saved_;
  TForm1 form{nullptr};
  TForm1Probe probe{form};
};

TEST_F(KeyboardX11Test, FieldKeepsCtrlEAndShiftF9OpensTheAnalysis) {
  form.edit_ntests->setCursorPosition(0);
  EXPECT_FALSE(WindowShownBy(
      "form_analysis", [&] { QTest::keyClick(form.edit_ntests, Qt::Key_E, Qt::ControlModifier); }));
  EXPECT_EQ(form.edit_ntests->cursorPosition(), 4);

  InField();
  EXPECT_TRUE(WindowShownBy(
      "form_analysis", [&] { QTest::keyClick(form.edit_ntests, Qt::Key_F9, Qt::ShiftModifier); }));
  InField();
  form.btnModeling->setFocus();
  EXPECT_TRUE(WindowShownBy(
      "form_analysis", [&] { QTest::keyClick(form.btnModeling, Qt::Key_E, Qt::ControlModifier); }));
}

TEST_F(KeyboardX11Test, F9RunsFromTheField) {
  probe.Tc() = 0;
  EXPECT_TRUE(CaptureBoxes([&] { QTest::keyClick(form.edit_ntests, Qt::Key_F9); }).empty());
  EXPECT_GT(probe.Tc(), 0);
}

TEST_F(KeyboardX11Test, AltFOpensTheAnalysisMenuAndTypesNothing) {
  QTest::keyClick(form.edit_ntests, Qt::Key_F, Qt::AltModifier);
  EXPECT_EQ(form.edit_ntests->text(), "6000");
  EXPECT_EQ(QApplication::activePopupWidget(), form.menu_analysis);
}

TEST_F(KeyboardX11Test, F10OpensTheFileMenu) {
  QTest::keyClick(form.edit_ntests, Qt::Key_F10);
  EXPECT_EQ(QApplication::activePopupWidget(), form.N1);
  EXPECT_EQ(form.edit_ntests->text(), "6000");
}

}  // namespace
