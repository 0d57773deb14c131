// The default error display, read from the real box.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <stdexcept>

#include "platform/error_box.h"
#include "platform/errors.h"
#include "platform/events.h"
#include "tests/support/error_box_capture.h"

namespace {

// Checks how an error becomes a message box: the title derived from the executable's path, the
// text with its closing full stop, and the box that appears. CaptureBoxes runs an action and hands
// back the boxes it brought up, so the tests compare real box contents. The last test goes the
// whole way, from a mouse click through a bound handler that throws to the box. In the paths, the
// folders and everything from the first dot are dropped, the first letter keeps its case and the
// rest is lowered.
TEST(ErrorBox, TitleComesFromTheExecutableName) {
  const struct {
    const char* path;
    const char* title;
  } cases[] = {
      {"/usr/bin/velmarin", "velmarin"},
      {"C:\\Program Files\\VELMARIN.EXE", "Velmarin"},
      {"build/VelMarin.tar.gz", "Velmarin"},
      {"x", "x"},
  };
  for (const auto& c : cases) EXPECT_EQ(TitleFromExecutable(c.path), c.title) << c.path;
}

TEST(ErrorBox, FullStopAddedAfterLettersAndDigitsOnly) {
  EXPECT_EQ(ErrorBoxText("Floating point division by zero"), "Floating point division by zero.");
  EXPECT_EQ(ErrorBoxText("'abc' is not a valid integer value"),
            "'abc' is not a valid integer value.");
  EXPECT_EQ(ErrorBoxText("Limit 144"), "Limit 144.");
  EXPECT_EQ(ErrorBoxText("Done."), "Done.");
  EXPECT_EQ(ErrorBoxText("Why?"), "Why?.");  // "?" sorts after "." too
  // ")" is 0x29 and sorts before "." (0x2E), so nothing is added.
  EXPECT_EQ(ErrorBoxText("(x)"), "(x)");
  EXPECT_EQ(ErrorBoxText(""), "");
}

TEST(ErrorBox, ShowsMessageTitleIconAndOneButton) {
  const auto boxes = CaptureBoxes([] { ShowException(EZeroDivide()); });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Floating point division by zero.");
  // The title is the name of the running test program, so renaming that target changes the
  // expected text.
  EXPECT_EQ(boxes[0].title, "platform_error_box_test");
  EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
  EXPECT_EQ(boxes[0].buttons, 1);
}

// A control whose handler raises; the binding shows the error and goes on.
class Raiser : public QObject {
 public:
  int calls = 0;
  bool throw_foreign = false;
  void Click(QObject*) {
    // Counted before the throw, so calls that raise are included.
    ++calls;
    if (throw_foreign) throw std::runtime_error("not a toolkit error");
    throw EConvertError("'q' is not a valid integer value");
  }
};

TEST(EventBinding, EscapedErrorIsShownAndTheNextEventStillRuns) {
  QPushButton button;
  Raiser raiser;
  Bind(&button, &QPushButton::clicked, &raiser, &Raiser::Click);
  button.show();
  auto boxes = CaptureBoxes([&] { QTest::mouseClick(&button, Qt::LeftButton); });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "'q' is not a valid integer value.");

  // The same binding is used again: the second click must still reach the handler after the first
  // one raised.
  raiser.throw_foreign = true;
  boxes = CaptureBoxes([&] { QTest::mouseClick(&button, Qt::LeftButton); });
  ASSERT_EQ(boxes.size(), 1u);
  // An exception from outside the toolkit still brings a box, but its what() text is not shown.
  EXPECT_EQ(boxes[0].text, "");
  EXPECT_EQ(raiser.calls, 2);
}

}  // namespace
