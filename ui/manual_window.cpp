/*
 * Builds the manual's window from one HTML resource: the text is loaded first, then its headings
 * are walked to fill the contents tree, whose items carry anchor names to scroll to. Links, tree
 * and search all act on the same text browser. The search keeps no position of its own: the
 * browser's text cursor is both the last match and the starting point of the next search.
 */
#include "ui/manual_window.h"

#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QTextBlock>
#include <QVBoxLayout>
#include <algorithm>

// Gives an empty string when the resource cannot be opened; the window then comes up with no text
// and an empty contents tree.
QString ManualHtml() {
  QFile file(QStringLiteral(":/manual/velmarin-manual.html"));
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.readAll());
}

Tform_manual::Tform_manual(QWidget* owner) : TForm(owner) {
  setObjectName(QStringLiteral("form_manual"));
  setWindowTitle(QStringLiteral("Руководство"));

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  auto* splitter = new QSplitter(central);
  tree_contents = new QTreeWidget(splitter);
  tree_contents->setObjectName(QStringLiteral("tree_contents"));
  tree_contents->setAccessibleName(QStringLiteral("Содержание"));
  tree_contents->setHeaderLabel(QStringLiteral("Содержание"));
  text_manual = new QTextBrowser(splitter);
  text_manual->setObjectName(QStringLiteral("text_manual"));
  text_manual->setAccessibleName(QStringLiteral("Руководство"));
  // Keeps the browser from loading link targets itself; anchorClicked is still emitted, and
  // FollowLink decides what to do.
  text_manual->setOpenLinks(false);
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 3);
  splitter->setSizes({260, 560});
  layout->addWidget(splitter, 1);

  find_bar = new QWidget(central);
  find_bar->setObjectName(QStringLiteral("find_bar"));
  auto* find_layout = new QHBoxLayout(find_bar);
  find_layout->setContentsMargins(0, 0, 0, 0);
  auto* find_label = new QLabel(QStringLiteral("&Найти:"), find_bar);
  edit_find = new QLineEdit(find_bar);
  edit_find->setObjectName(QStringLiteral("edit_find"));
  edit_find->setAccessibleName(QStringLiteral("Найти"));
  find_label->setBuddy(edit_find);
  btn_find_next = new QPushButton(QStringLiteral("Далее"), find_bar);
  btn_find_next->setObjectName(QStringLiteral("btn_find_next"));
  btn_find_previous = new QPushButton(QStringLiteral("Назад"), find_bar);
  btn_find_previous->setObjectName(QStringLiteral("btn_find_previous"));
  text_find_status = new QLabel(find_bar);
  text_find_status->setObjectName(QStringLiteral("text_find_status"));
  find_layout->addWidget(find_label);
  find_layout->addWidget(edit_find, 1);
  find_layout->addWidget(btn_find_next);
  find_layout->addWidget(btn_find_previous);
  find_layout->addWidget(text_find_status);
  layout->addWidget(find_bar);
  find_bar->hide();
  setCentralWidget(central);

  // The text has to be set before FillContents, which reads the headings from the finished
  // document.
  text_manual->setHtml(ManualHtml());
  FillContents();

  // The item is null when the tree loses its current entry.
  connect(tree_contents, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (item) text_manual->scrollToAnchor(item->data(0, Qt::UserRole).toString());
  });
  connect(text_manual, &QTextBrowser::anchorClicked, this, &Tform_manual::FollowLink);
  // Moves the cursor back to the start of the current match, so that a longer text can match at
  // the same place: after "a" is found, typing "ab" tests that "a" again instead of searching
  // behind it.
  connect(edit_find, &QLineEdit::textEdited, this, [this] {
    QTextCursor from = text_manual->textCursor();
    from.setPosition(from.selectionStart());
    text_manual->setTextCursor(from);
    FindNext();
  });
  connect(edit_find, &QLineEdit::returnPressed, this, [this] { FindNext(); });
  // clicked carries a bool; the lambda drops it, so that it cannot arrive as the backwards
  // argument.
  connect(btn_find_next, &QPushButton::clicked, this, [this] { FindNext(); });
  connect(btn_find_previous, &QPushButton::clicked, this, [this] { FindNext(true); });
  connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this,
          &Tform_manual::ShowFind);
  connect(new QShortcut(QKeySequence::FindNext, this), &QShortcut::activated, this,
          [this] { FindNext(); });
  connect(new QShortcut(QKeySequence::FindPrevious, this), &QShortcut::activated, this,
          [this] { FindNext(true); });

  // Each side is limited separately to nine tenths of the free screen area: 800 by 600 free gives
  // a window of 720 by 540.
  QSize size(820, 600);
  if (const QScreen* shown_on = screen())
    size = size.boundedTo(shown_on->availableGeometry().size() * 9 / 10);
  resize(size);
}

// One entry a heading: chapters (h1) at the top, their sections (h2) below them.
void Tform_manual::FillContents() {
  // The last h1 seen. An h2 that comes before any h1 has no parent and goes to the top level.
  QTreeWidgetItem* chapter = nullptr;
  for (QTextBlock block = text_manual->document()->begin(); block.isValid(); block = block.next()) {
    const int level = block.blockFormat().headingLevel();
    if (level < 1 || level > 2) continue;
    QString anchor;
    // An empty block has no fragment to read. Without an anchor name the entry keeps an empty
    // anchor.
    if (block.begin() != block.end())
      anchor = block.begin().fragment().charFormat().anchorNames().value(0);
    auto* item =
        level == 1 || !chapter ? new QTreeWidgetItem(tree_contents) : new QTreeWidgetItem(chapter);
    item->setText(0, block.text().trimmed());
    item->setData(0, Qt::UserRole, anchor);
    if (level == 1) chapter = item;
  }
  tree_contents->expandAll();
}

// Follows only links of the form "#name"; one with a scheme or a path is ignored.
void Tform_manual::FollowLink(const QUrl& link) {
  if (link.scheme().isEmpty() && link.path().isEmpty() && link.hasFragment())
    text_manual->scrollToAnchor(link.fragment());
}

void Tform_manual::ShowFind() {
  find_bar->show();
  edit_find->setFocus();
  edit_find->selectAll();
}

bool Tform_manual::FindNext(bool backwards) {
  const QString wanted = edit_find->text();
  text_find_status->clear();
  if (wanted.isEmpty()) return false;
  const QTextDocument::FindFlags flags =
      backwards ? QTextDocument::FindBackward : QTextDocument::FindFlags();
  // Kept because the wrapped search below moves the cursor to an end of the document; a failed
  // search must leave the user's place and selection as they were.
  const QTextCursor before = text_manual->textCursor();
  if (text_manual->find(wanted, flags)) return true;
  // Second attempt, from the top when searching forwards and from the bottom when searching
  // backwards. It also finds a sole match that is already selected.
  QTextCursor round(text_manual->document());
  round.movePosition(backwards ? QTextCursor::End : QTextCursor::Start);
  text_manual->setTextCursor(round);
  if (text_manual->find(wanted, flags)) return true;
  text_manual->setTextCursor(before);
  text_find_status->setText(QStringLiteral("Не найдено"));
  return false;
}

void Tform_manual::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier) {
    TForm::keyPressEvent(event);
    return;
  }
  if (find_bar->isVisible()) {
    find_bar->hide();
    // The hidden search field can no longer take keys, so the text gets the focus.
    text_manual->setFocus();
  } else {
    close();
  }
}
