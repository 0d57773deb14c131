// The form toolkit: thin classes over Qt widgets with the operations the program
// calls on them. Containers lay out their children aligned "alTop" or "alClient"
// (the dynamic property "align") the way the stored window layouts describe.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

using TObject = QObject;

// Places the children of `container` that carry an "align" property inside `client`:
// "alTop" children in creation order from the top, keeping their height and taking the
// full width; one "alClient" child then takes what is left.
void AlignChildren(QWidget* container, QRect client);

enum class TPosition { poDesigned, poDesktopCenter };

class TForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TForm(QWidget* owner = nullptr);
  // Where the form is placed when first shown.
  void SetPosition(TPosition position) { position_ = position; }
  // Shows the form application-modal and returns when it is closed.
  void ShowModal();
  void Close() { close(); }

 signals:
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  TPosition position_ = TPosition::poDesigned;
  bool placed_ = false;
};

class TGroupBox : public QGroupBox {
  Q_OBJECT
 public:
  using QGroupBox::QGroupBox;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

class TPageControl : public QTabWidget {
  Q_OBJECT
 public:
  using QTabWidget::QTabWidget;
};

// A page of a TPageControl; `shown` is its show event, sent each time it becomes visible.
class TTabSheet : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;

 signals:
  void shown();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
};

class TLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;
  QString Text() const { return text(); }
};

class TEdit : public QLineEdit {
  Q_OBJECT
 public:
  using QLineEdit::QLineEdit;
  QString Text() const { return text(); }
  // Shows the start of a text longer than the field.
  void setText(const QString& text) {
    QLineEdit::setText(text);
    setCursorPosition(0);
  }
};

// An edit with an input mask; Text() is the text with the mask's blanks removed.
class TMaskEdit : public QLineEdit {
  Q_OBJECT
 public:
  using QLineEdit::QLineEdit;
  QString Text() const { return text(); }
};

// A text shown in a fixed box; it never takes the keyboard focus.
class TStaticText : public QLabel {
  Q_OBJECT
 public:
  explicit TStaticText(QWidget* parent = nullptr);
  QString Text() const { return text(); }
};

class TCheckBox : public QCheckBox {
  Q_OBJECT
 public:
  using QCheckBox::QCheckBox;
  bool Checked() const { return isChecked(); }
};

// Enter or Return on the focused button presses it, as Space does.
class TButton : public QPushButton {
  Q_OBJECT
 public:
  using QPushButton::QPushButton;
  bool Enabled() const { return isEnabled(); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
