// Qt's own texts in the started program read in Russian whatever the locale (ctest runs
// this under ru_RU.UTF-8 and C.UTF-8), while the program's own texts, the error box's
// button included, stay as they are.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/mfUnit.h"
#include "app/startup.h"
#include "tests/support/typing.h"

namespace {

// Runs `open`; once `find` sees the window it opened (modal, or still up after it), `read`
// reads it and the window is closed.
template <class Window>
void WhileShown(const std::function<Window*()>& find, const std::function<void(Window&)>& read,
                const std::function<void()>& open) {
  bool seen = false;
  QTimer poll;
  poll.setInterval(10);
  auto look = [&] {
    Window* window = find();
    if (!window || !window->isVisible() || seen) return;
    poll.stop();
    // The timer is stopped and the flag set before read runs, so neither a tick that arrives
    // inside read nor the look after open() can read the window twice.
    seen = true;
    read(*window);
    // A failed ASSERT inside read leaves only that lambda, so the window is still closed and a
    // modal open() can return.
    window->close();
  };
  QObject::connect(&poll, &QTimer::timeout, look);
  poll.start();
  open();
  // A popup menu does not hold open() up, so this look can find it without a timer tick; after a
  // modal window, seen is set and the call does nothing.
  look();
  EXPECT_TRUE(seen);
}

template <class Window>
Window* Modal() {
  // Null when no modal window is up or it is of another class, so WhileShown keeps polling until
  // the expected one appears.
  return qobject_cast<Window*>(QApplication::activeModalWidget());
}

QStringList EntryTexts(const QMenu& menu) {
  QStringList texts;
  // An entry may carry its shortcut after a tab: "&Копировать\tCtrl+C" gives "&Копировать", and a
  // text without a tab stays whole.
  for (const QAction* action : menu.actions())
    if (!action->isSeparator()) texts << action->text().section(QLatin1Char('\t'), 0, 0);
  return texts;
}

void CheckTheStartedProgram() {
  ASSERT_NE(Form1, nullptr);
  Form1->activateWindow();
  // Qt matches a shortcut against the active window, so without this wait the Ctrl+O below could
  // open nothing.
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));

  WhileShown<QFileDialog>(
      Modal<QFileDialog>,
      [](QFileDialog& dialog) {
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        ASSERT_NE(buttons->button(QDialogButtonBox::Open), nullptr);
        EXPECT_EQ(buttons->button(QDialogButtonBox::Open)->text(), "&Открыть");
        EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), "Отмена");
        EXPECT_EQ(dialog.windowTitle(), "Открыть сеть");  // the program's own
      },
      [] { QTest::keyClick(Form1, Qt::Key_O, Qt::ControlModifier); });

  WhileShown<QMenu>([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
                    [](QMenu& menu) {
                      const QStringList texts = EntryTexts(menu);
                      EXPECT_TRUE(texts.contains("&Отменить действие"))
                          << texts.join('|').toStdString();
                      EXPECT_TRUE(texts.contains("&Копировать")) << texts.join('|').toStdString();
                      EXPECT_TRUE(texts.contains("Выделить всё")) << texts.join('|').toStdString();
                      EXPECT_FALSE(texts.contains("Select All"));
                    },
                    [] {
                      QLineEdit* field = Form1->edit_ntests;
                      QContextMenuEvent event(QContextMenuEvent::Keyboard, field->rect().center(),
                                              field->mapToGlobal(field->rect().center()));
                      QApplication::sendEvent(field, &event);
                    });

  // The bad count stays in the field until the click on btnModeling reads it, which is what brings
  // up the message box.
  TypeInto(Form1->edit_ntests, "abc");
  WhileShown<QMessageBox>(
      Modal<QMessageBox>,
      [](QMessageBox& box) {
        EXPECT_EQ(box.text(), "'abc' is not a valid integer value.");
        ASSERT_EQ(box.buttons().size(), 1);
        EXPECT_EQ(box.buttons()[0]->text(), "OK");
      },
      [] { QTest::mouseClick(Form1->btnModeling, Qt::LeftButton); });

  EXPECT_EQ(Form1->MainMenu1->actions()[0]->text(), "&Файл");
  EXPECT_EQ(Form1->btnModeling->text(), "Расчитать");
  EXPECT_EQ(Form1->PageControl1->tabText(1), "Таблицы");
}

TEST(QtTexts, RussianInTheStartedProgram) {
  bool checked = false;
  // The zero timer fires once GuardedStartUp runs its message loop, when Form1 exists; closing
  // Form1 then ends that loop and lets the call below return.
  QTimer::singleShot(0, [&] {
    CheckTheStartedProgram();
    checked = true;
    Form1->close();
  });
  EXPECT_EQ(GuardedStartUp(StartUpSteps), 0);
  // GuardedStartUp returns 0 after an exception too, so only this flag proves that the checks were
  // reached.
  EXPECT_TRUE(checked);
}

}  // namespace
