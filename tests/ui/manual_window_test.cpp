// The manual window in the real main window: opened from "&?" and by Shift+F1 (F1 stays
// the about box), its contents lead to the chapters, Ctrl+F searches, every link inside
// the manual leads to a place in it, and Esc closes the search bar, then the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTextBlock>

#include "app/mfUnit.h"
#include "tests/support/printers.h"
#include "tests/support/window_watch.h"
#include "ui/abfUnit.h"
#include "ui/manual_window.h"

namespace {

// Each test opens the manual from a shown main window, by menu or through OpenWithShiftF1(), and
// works on its contents tree, its text or its search bar with real mouse and key events. Manual()
// looks the window up among the form's children, so it gives null until the first opening. For
// navigation, HeadingPosition() turns an anchor into a text position and ShownAtTop() checks that
// the view has scrolled there. OpenWithShiftF1() also waits until the manual is active, because
// the keys that follow are meant for it.
class ManualWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }
  Tform_manual* Manual() { return form.findChild<Tform_manual*>(QStringLiteral("form_manual")); }
  Tform_manual* OpenWithShiftF1() {
    QTest::keyClick(form.edit_ntests, Qt::Key_F1, Qt::ShiftModifier);
    Tform_manual* manual = Manual();
    if (manual) {  // as a window manager gives the new window the focus
      manual->activateWindow();
      EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == manual; }));
    }
    return manual;
  }
  // The first text position of the heading with `anchor`, -1 when there is none.
  static int HeadingPosition(QTextDocument* document, const QString& anchor) {
    // Only the first fragment of a heading is examined, so an anchor placed later in the heading
    // or in body text is not found. An empty block has no fragment to read and is skipped first.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
      if (block.blockFormat().headingLevel() > 0 && block.begin() != block.end() &&
          block.begin().fragment().charFormat().anchorNames().contains(anchor))
        return block.position();
    return -1;
  }
  // Whether the text at `position` is in the upper part of the browser's view.
  static bool ShownAtTop(Tform_manual& manual, int position) {
    QTextCursor at(manual.text_manual->document());
    at.setPosition(position);
    // cursorRect() is in viewport coordinates, so 0 is the top edge: in a view 300 pixels high,
    // tops from 0 to 99 pass. A heading near the document's end can scroll that high only if
    // enough text follows it.
    const QRect where = manual.text_manual->cursorRect(at);
    return where.top() >= 0 && where.top() < manual.text_manual->viewport()->height() / 3;
  }

  // Types any text (QTest::keyClicks takes Latin-1 only), one key event a character.
  static void TypeText(QWidget* widget, const QString& text) {
    // The key code comes from the capital letter, while the text carries the character as written:
    // "к" is sent as the key К with the text "к".
    for (const QChar c : text)
      QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c),
                          Qt::NoModifier);
  }

  TForm1 form{nullptr};
};

TEST_F(ManualWindowTest, OpensFromTheMenuAndByShiftF1AsOneWindow) {
  EXPECT_EQ(form.action_manual->text(), "&Руководство");
  EXPECT_EQ(form.action_manual->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F1));
  EXPECT_EQ(form.N2->actions(), (QList<QAction*>{form.action_manual, form.N4}));

  QMenuBar* bar = form.MainMenu1;
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(form.N2->menuAction()).center());
  // The popup must be on screen before a click can be aimed at one of its entries.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.N2));
  QTest::mouseClick(form.N2, Qt::LeftButton, {},
                    form.N2->actionGeometry(form.action_manual).center());
  Tform_manual* manual = Manual();
  ASSERT_NE(manual, nullptr);
  EXPECT_TRUE(manual->isVisible());
  EXPECT_FALSE(manual->isModal());
  EXPECT_EQ(manual->windowTitle(), "Руководство");
  // The largest size Qt allows means no upper limit was set; the resize below then shows that 500
  // by 400 is accepted too.
  EXPECT_EQ(manual->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
  manual->resize(500, 400);
  EXPECT_EQ(manual->size(), QSize(500, 400));
  manual->close();

  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  // The same pointer after close() shows that closing only hides the window and that reopening
  // reuses it.
  EXPECT_EQ(OpenWithShiftF1(), manual);
  EXPECT_TRUE(manual->isVisible());
  EXPECT_EQ(form.findChildren<Tform_manual*>().size(), 1);
}

TEST_F(ManualWindowTest, F1StillOpensTheAboutBox) {
  Tform_about about(nullptr);
  // form_about points at a local object until it is reset at the end. The checks between are
  // EXPECT, so a failure still reaches the reset and leaves no dangling pointer.
  form_about = &about;
  EXPECT_TRUE(WindowShownBy("form_about", [&] { QTest::keyClick(form.edit_ntests, Qt::Key_F1); }));
  EXPECT_EQ(Manual(), nullptr);
  form_about = nullptr;
}

TEST_F(ManualWindowTest, ContentsListEveryChapterAndLeadToIt) {
  Tform_manual* manual = OpenWithShiftF1();
  ASSERT_NE(manual, nullptr);
  QTreeWidget* contents = manual->tree_contents;
  QStringList chapters;
  // Only top-level items are chapters; nested entries are not compared.
  for (int i = 0; i < contents->topLevelItemCount(); ++i)
    chapters << contents->topLevelItem(i)->text(0);
  EXPECT_EQ(chapters,
            (QStringList{"Что считает программа", "Параметры расчёта", "Результаты и график",
                         "Таблицы сети", "Восстановление", "Точный расчёт", "Окна программы",
                         "Отмена изменений", "Повторяемые расчёты", "Отчёт и печать",
                         "Файл сети и сохранение", "Клавиатура"}));
  QTreeWidgetItem* keys = contents->topLevelItem(contents->topLevelItemCount() - 1);
  // visualItemRect() is relative to the viewport, which is why the click goes there and not to the
  // tree.
  const QRect row = contents->visualItemRect(keys);
  QTest::mouseClick(contents->viewport(), Qt::LeftButton, {}, row.center());
  // The item stores its anchor without "#", the form in which HeadingPosition() compares names.
  const QString anchor = keys->data(0, Qt::UserRole).toString();
  EXPECT_EQ(anchor, "keyboard");
  EXPECT_TRUE(ShownAtTop(*manual, HeadingPosition(manual->text_manual->document(), anchor)));
}

TEST_F(ManualWindowTest, EveryHeadingHasAnAnchorAndEveryLinkLeadsToOne) {
  Tform_manual* manual = OpenWithShiftF1();
  ASSERT_NE(manual, nullptr);
  QTextDocument* document = manual->text_manual->document();
  // Anchors and links are gathered in one walk and compared only afterwards, since a link may
  // point to a place further down.
  QSet<QString> anchors;
  QStringList links;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    bool heading_anchored = false;
    for (auto part = block.begin(); !part.atEnd(); ++part) {
      const QTextCharFormat format = part.fragment().charFormat();
      for (const QString& name : format.anchorNames()) {
        // A name carried by two fragments fails, even within one heading; a link to a repeated
        // name would have no single target.
        EXPECT_FALSE(anchors.contains(name)) << "twice: " << name.toStdString();
        anchors.insert(name);
        heading_anchored = true;
      }
      if (!format.anchorHref().isEmpty()) links << format.anchorHref();
    }
    if (block.blockFormat().headingLevel() > 0) {
      EXPECT_TRUE(heading_anchored) << block.text().toStdString();
    }
  }
  // Keeps the loop below from passing on an empty or nearly empty list; at least 21 linked
  // fragments are needed.
  ASSERT_GT(links.size(), 20);
  for (const QString& link : links) {
    // A link to anything outside the manual fails here; mid(1) then turns "#exact" into "exact"
    // for the lookup.
    EXPECT_TRUE(link.startsWith('#')) << link.toStdString();
    EXPECT_TRUE(anchors.contains(link.mid(1))) << link.toStdString();
  }
  for (const char* needed : {"tc", "tmin", "trep", "kr", "chart", "matrix", "restoration", "exact",
                             "exact-vs-tc", "scheme", "progress", "file-format", "keyboard"})
    EXPECT_TRUE(anchors.contains(needed)) << needed;
}

TEST_F(ManualWindowTest, ClickedLinkScrollsToItsPlace) {
  Tform_manual* manual = OpenWithShiftF1();
  ASSERT_NE(manual, nullptr);
  QTextBrowser* browser = manual->text_manual;
  const QTextCursor link = browser->document()->find(QStringLiteral("точный расчёт"));
  ASSERT_FALSE(link.isNull());
  // find() ignores case by default and returns the first match, so the first place with these
  // words, in any case, has to be the link itself.
  ASSERT_EQ(link.charFormat().anchorHref(), "#exact");
  QTextCursor inside(link);
  // Two characters in, the click lands within the link's text and not on its edge. Moving the
  // cursor also drops the selection, so cursorRect() describes this one point.
  inside.setPosition(link.selectionStart() + 2);
  QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, browser->cursorRect(inside).center());
  EXPECT_TRUE(ShownAtTop(*manual, HeadingPosition(browser->document(), "exact")));
}

TEST_F(ManualWindowTest, CtrlFFindsWordsRoundTheEndAndSaysWhenNothingIsFound) {
  Tform_manual* manual = OpenWithShiftF1();
  ASSERT_NE(manual, nullptr);
  QTest::keyClick(manual->text_manual, Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(manual->find_bar->isVisible());
  ASSERT_EQ(QApplication::focusWidget(), manual->edit_find);

  TypeText(manual->edit_find, "коэффициент готовности");
  QTextCursor found = manual->text_manual->textCursor();
  // No Return has been pressed yet: the search follows the typing. The case is levelled because a
  // match may start with a capital.
  EXPECT_EQ(found.selectedText().toLower(), "коэффициент готовности");
  EXPECT_TRUE(manual->text_find_status->text().isEmpty());

  // Every place in turn, then round to the first.
  const int first = found.selectionStart();
  // Counting starts at 1 for the match that typing found. With three places, Return reaches the
  // second and third, raising the count to 3, and the next Return is back at the first and ends
  // the loop.
  int places = 1;
  for (;; ++places) {
    QTest::keyClick(manual->edit_find, Qt::Key_Return);
    const int at = manual->text_manual->textCursor().selectionStart();
    // The limit ends the loop if the search never returns to its first match.
    if (at == first || places > 50) break;
  }
  EXPECT_EQ(places, manual->text_manual->document()->toPlainText().count("коэффициент готовности",
                                                                         Qt::CaseInsensitive));

  // Selecting the old words makes the new ones replace them instead of being appended.
  manual->edit_find->selectAll();
  TypeText(manual->edit_find, "абракадабра");
  EXPECT_EQ(manual->text_find_status->text(), "Не найдено");
  // The last successful match must not stay selected beside the message that nothing was found.
  EXPECT_EQ(manual->text_manual->textCursor().selectedText(), "");

  // Esc works in two stages: from the search field it hides only the bar, and with the bar gone
  // the next one, sent to the text, closes the window.
  QTest::keyClick(manual->edit_find, Qt::Key_Escape);
  EXPECT_FALSE(manual->find_bar->isVisible());
  EXPECT_TRUE(manual->isVisible());
  QTest::keyClick(manual->text_manual, Qt::Key_Escape);
  EXPECT_FALSE(manual->isVisible());
}

}  // namespace
