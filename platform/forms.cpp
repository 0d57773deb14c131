/*
 * Adds layout, modal display and key handling to plain Qt widgets. Group boxes and tab sheets lay
 * out their children again on each resize through AlignChildren. TForm centres itself at most
 * once, on its first show, and its closed signal ends the local event loop of ShowModal.
 */
#include "platform/forms.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>

void AlignChildren(QWidget* container, QRect client) {
  // Placed after the loop, because "alTop" children created later still shrink the area. Of
  // several "alClient" children the last one wins.
  QWidget* fill = nullptr;
  for (QObject* child : container->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (!widget || widget->isWindow()) continue;
    const QString align = widget->property("align").toString();
    if (align == QLatin1String("alTop")) {
      widget->setGeometry(client.left(), client.top(), client.width(), widget->height());
      // Moves only the top edge: in a client 100 high, children of 20 and 30 leave 50.
      client.setTop(client.top() + widget->height());
    } else if (align == QLatin1String("alClient")) {
      fill = widget;
    }
  }
  if (fill) fill->setGeometry(client);
}

TForm::TForm(QWidget* owner) : QMainWindow(owner) {}

void TForm::ShowModal() {
  QEventLoop loop;
  connect(this, &TForm::closed, &loop, &QEventLoop::quit);
  // Set before show, since Qt does not apply a change of modality to a visible window.
  setWindowModality(Qt::ApplicationModal);
  show();
  loop.exec();
  setWindowModality(Qt::NonModal);
}

void TForm::closeEvent(QCloseEvent* event) {
  QMainWindow::closeEvent(event);
  // A refused close leaves the form open, so ShowModal must keep waiting.
  if (event->isAccepted()) emit closed();
}

void TForm::showEvent(QShowEvent* event) {
  if (!placed_) {
    placed_ = true;
    if (position_ == TPosition::poDesktopCenter && QGuiApplication::primaryScreen()) {
      QRect frame = frameGeometry();
      frame.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
      move(frame.topLeft());
    }
  }
  QMainWindow::showEvent(event);
}

void TGroupBox::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  AlignChildren(this, contentsRect().adjusted(2, 2, -2, -2));
}

void TTabSheet::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous show events come from the window system, as when a minimised window is restored,
  // and are no page change.
  if (!event->spontaneous()) emit shown();
}

void TTabSheet::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  AlignChildren(this, rect());
}

TStaticText::TStaticText(QWidget* parent) : QLabel(parent) {
  setFocusPolicy(Qt::NoFocus);
}

void TButton::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Auto-repeat is left out so that holding the key presses once. The keypad's Enter carries
  // KeypadModifier, which must not count as a held modifier.
  if (enter && !event->isAutoRepeat() &&
      (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    click();
    event->accept();
    return;
  }
  QPushButton::keyPressEvent(event);
}
