// A long run through the real window: the progress window comes up within about a
// second and a half, the main window repaints under it, and "Отмена" or Esc end the
// run like an error, leaving fields, results and chart as they were.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "app/mfUnit.h"
#include "model/network.h"
#include "platform/crt.h"
#include "tests/support/error_box_capture.h"
#include "tests/support/probe.h"
#include "tests/support/saved_network.h"
#include "ui/progress_window.h"

namespace {

// A progress dialog that exists but is still hidden counts as not open, and so does another active
// modal widget, such as a message box, because the cast then gives null.
QProgressDialog* OpenProgressWindow() {
  auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
  return dialog != nullptr && dialog->isVisible() ? dialog : nullptr;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int paints = 0;

 protected:
  // Returning false passes the event on, so the watched widget still paints as usual.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// Equality compares the doubles exactly, with no tolerance, so two runs match only if they give
// the same numbers to the last bit.
struct Snapshot {
  std::vector<QString> texts;
  std::vector<double> points;
  bool operator==(const Snapshot&) const = default;
};

class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SelectTopology(false);
    form.show();
    QApplication::processEvents();
  }
  void TearDown() override { SelectTopology(false); }

  // Real key events replace the old text, so whatever the form ties to typing runs too.
  void Type(QLineEdit* field, const QString& text) {
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
  }
  // Elements so reliable that, with restoration on, a step fails one only when its
  // failure draw is the largest: thousands of steps per trial, a minute per run.
  void MakeRunsLong() {
    // Both clicks toggle their box, so a second call would switch them back. The rates are
    // globals, not form fields, and a test that runs the old network again has to restore them
    // itself.
    QTest::mouseClick(form.CheckBox2, Qt::LeftButton);
    for (double& rate : node_rates) rate = 1e-12;
    link_rate = 1e-12;
    QTest::mouseClick(form.CheckBox1, Qt::LeftButton);
    Type(form.edit_repair_speed, "0.005");
    Type(form.edit_ntests, "20000");
  }
  // Reads what the widgets display, not the calculation state. Points of both series go in as x, y
  // pairs with the axis maximum last: series of 2 and 1 points give 4 + 2 + 1 = 7 numbers.
  Snapshot Shown() const {
    Snapshot s;
    for (const QLineEdit* field :
         std::initializer_list<const QLineEdit*>{form.edit_jstart, form.edit_jend, form.edit_ntests,
                                                 form.edit_nbars, form.edit_repair_speed})
      s.texts.push_back(field->text());
    for (const TStaticText* result :
         {form.text_Tc, form.text_Tmin, form.text_Tmax, form.text_Trep, form.text_Kr})
      s.texts.push_back(result->Text());
    for (int index : {0, 1}) {
      const TChartSeries* series = form.bgChart->Series(index);
      for (int i = 0; i < series->Count(); ++i) {
        s.points.push_back(series->XValue(i));
        s.points.push_back(series->YValue(i));
      }
    }
    s.points.push_back(form.bgChart->BottomAxis()->Maximum());
    return s;
  }
  // Clicks "Расчитать"; `on_progress` runs on every look while the progress window
  // is up, and returns true once it has closed it.
  std::vector<CapturedBox> Calculate(const std::function<bool(QProgressDialog*)>& on_progress) {
    QElapsedTimer clock;
    QTimer watcher;
    watcher.setInterval(20);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
      QProgressDialog* dialog = OpenProgressWindow();
      if (dialog == nullptr) return;
      // Only the first sighting is kept, within 20 ms or so of the window's appearance. The field
      // belongs to the fixture, so a later call in the same test does not overwrite it.
      if (shown_after_ms < 0) shown_after_ms = clock.elapsed();
      // Stopping here keeps `on_progress` from being called again with a window it has already
      // closed.
      if (on_progress(dialog)) watcher.stop();
    });
    watcher.start();
    clock.start();
    return CaptureBoxes([&] { QTest::mouseClick(form.btnModeling, Qt::LeftButton); });
  }
  // Leaves a progress window alone if one comes up, so the run ends by itself.
  std::vector<CapturedBox> CalculateShort() {
    return Calculate([](QProgressDialog*) { return false; });
  }

  // Declared before the form, so it is constructed first and destroyed after the form is gone.
  SavedNetwork saved;
  TForm1 form{nullptr};
  TForm1Probe state{form};
  qint64 shown_after_ms = -1;
};

struct CancelCase {
  const char* name;
  std::function<void(QProgressDialog*)> cancel;
};

const CancelCase kCancelCases[] = {
    {"CancelButton",
     [](QProgressDialog* dialog) {
       auto* button = dialog->findChild<QPushButton*>();
       ASSERT_NE(button, nullptr);
       EXPECT_EQ(button->text(), "Отмена");
       QTest::mouseClick(button, Qt::LeftButton);
     }},
    {"Escape", [](QProgressDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }},
};

class CancelTest : public ProgressTest, public testing::WithParamInterface<CancelCase> {};

TEST_P(CancelTest, EndsTheRunWithItsBoxAndLeavesTheWindowAsItWas) {
  ASSERT_TRUE(CalculateShort().empty());  // a chart and results to keep
  MakeRunsLong();
  const Snapshot before = Shown();
  // The text is copied before cancelling, since the dialog is not to be used once the run has
  // ended.
  QString label;
  const auto boxes = Calculate([&](QProgressDialog* dialog) {
    if (!dialog->isModal()) ADD_FAILURE() << "the progress window is modal";
    label = dialog->labelText();
    GetParam().cancel(dialog);
    return true;
  });

  // Without a window the time stays at -1, and the test stops here before it checks an empty
  // label.
  ASSERT_GE(shown_after_ms, ProgressWindow::kShowAfterMs);
  EXPECT_LT(shown_after_ms, 1500);
  EXPECT_TRUE(label.startsWith("Выполнено опытов: ")) << label.toStdString();
  EXPECT_TRUE(label.contains(" из 20000\nПрошло: 0:01\nОсталось: ")) << label.toStdString();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Расчёт прерван.");
  EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
  // The snapshot was taken after the fields were edited, so it holds 20000 trials beside the
  // results and chart of the short run.
  EXPECT_EQ(Shown(), before);
  EXPECT_TRUE(form.btnModeling->isEnabled());
  EXPECT_EQ(state.run_progress(), nullptr);
  EXPECT_EQ(OpenProgressWindow(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ways, CancelTest, testing::ValuesIn(kCancelCases),
                         [](const auto& info) { return info.param.name; });

// The box of a run cancelled while another window had the focus comes over the main
// window.
TEST_F(ProgressTest, CancelledRunsBoxComesOverTheMainWindow) {
  MakeRunsLong();
  form.action_network_scheme->trigger();
  auto* scheme = form.findChild<QWidget*>(QStringLiteral("form_scheme"));
  ASSERT_NE(scheme, nullptr);
  scheme->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(scheme));
  QString text;
  QWidget* over = nullptr;
  // One timer serves both stages: while the progress window is up it gets Esc, and a later look
  // finds the message box. The parent is read before `accept()` closes the box.
  QTimer watcher;
  watcher.setInterval(20);
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    if (QProgressDialog* dialog = OpenProgressWindow()) {
      QTest::keyClick(dialog, Qt::Key_Escape);
    } else if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      text = box->text();
      over = box->parentWidget();
      box->accept();
    }
  });
  watcher.start();
  form.btnModeling->click();  // as a shortcut would, the scheme active
  QApplication::processEvents();
  EXPECT_EQ(text, "Расчёт прерван.");
  EXPECT_EQ(over, &form);
}

TEST_F(ProgressTest, AShortRunShowsNoProgressWindow) {
  bool seen = false;
  // The assignment is also the return value, so the first sighting is recorded and ends the
  // watching.
  const auto boxes = Calculate([&](QProgressDialog*) { return seen = true; });
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(seen);
  EXPECT_EQ(state.run_progress(), nullptr);
}

TEST_F(ProgressTest, TheMainWindowRepaintsUnderTheProgressWindow) {
  MakeRunsLong();
  PaintCounter chart_paints(form.bgChart);
  int paints_while_open = -1;
  // The first look zeroes the count and asks for a repaint, which drops paints from before the
  // window opened. Later looks read the count and cancel only once it is above 0; until then the
  // run goes on.
  Calculate([&](QProgressDialog* dialog) {
    if (paints_while_open < 0) {
      chart_paints.paints = 0;
      paints_while_open = 0;
      form.bgChart->update();  // as an uncovered window asks
      return false;
    }
    paints_while_open = chart_paints.paints;
    if (paints_while_open == 0) return false;
    dialog->cancel();
    return true;
  });
  EXPECT_GT(paints_while_open, 0);
}

TEST_F(ProgressTest, ARunAfterACancelledOneGivesWhatItGivesAlone) {
  Type(form.edit_ntests, "400");
  random_source.seed(777);
  ASSERT_TRUE(CalculateShort().empty());
  const Snapshot alone = Shown();
  // The entries are listed by hand, so with a `kNodeCount` above ten the remaining ones would be
  // zero.
  const double saved_rates[kNodeCount] = {
      node_rates[0], node_rates[1], node_rates[2], node_rates[3], node_rates[4],
      node_rates[5], node_rates[6], node_rates[7], node_rates[8], node_rates[9]};
  const double saved_link = link_rate;

  MakeRunsLong();
  Calculate([](QProgressDialog* dialog) {
    dialog->cancel();
    return true;
  });
  std::copy(std::begin(saved_rates), std::end(saved_rates), std::begin(node_rates));
  link_rate = saved_link;
  QTest::mouseClick(form.CheckBox1, Qt::LeftButton);
  QTest::mouseClick(form.CheckBox2, Qt::LeftButton);
  // The snapshot compares field texts too, so this has to be spelled just as the field was at the
  // first run.
  Type(form.edit_repair_speed, "0.001");
  Type(form.edit_ntests, "400");
  // The earlier runs have used up random draws, so the same seed is set again to repeat the same
  // sequence.
  random_source.seed(777);
  ASSERT_TRUE(CalculateShort().empty());
  EXPECT_EQ(Shown(), alone);
}

// The leading unit is not padded and the others take two digits: 754 = 12 * 60 + 34 gives 12:34,
// and 3723 = 3600 + 2 * 60 + 3 gives 1:02:03.
TEST(DurationText, MinutesAndHours) {
  const struct {
    qint64 seconds;
    const char* text;
  } rows[] = {{0, "0:00"}, {5, "0:05"}, {754, "12:34"}, {3723, "1:02:03"}, {36000, "10:00:00"}};
  for (const auto& row : rows) EXPECT_EQ(DurationText(row.seconds), row.text) << row.seconds;
}

}  // namespace
