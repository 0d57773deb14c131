// Start-up: the guard, the forms, the message loop and its end.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QTimer>
#include <stdexcept>

#include "app/mfUnit.h"
#include "app/startup.h"
#include "platform/application.h"
#include "platform/bundled_fonts.h"
#include "platform/errors.h"
#include "tests/support/answer.h"
#include "tests/support/error_box_capture.h"
#include "ui/abfUnit.h"

namespace {

TEST(StartUpGuard, ShowsAnExceptionAndReturnsZero) {
  int result = -1;
  const auto boxes = CaptureBoxes([&] {
    result = GuardedStartUp([] { throw EConvertError("'x' is not a valid integer value"); });
  });
  EXPECT_EQ(result, 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "'x' is not a valid integer value.");
}

TEST(StartUpGuard, ForeignExceptionGivesAnEmptyBox) {
  int result = -1;
  const auto boxes =
      CaptureBoxes([&] { result = GuardedStartUp([] { throw std::runtime_error("boom"); }); });
  EXPECT_EQ(result, 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "");
  EXPECT_EQ(boxes[0].title, "app_startup_test");
}

TEST(StartUp, MainWindowFirstAboutBoxHiddenAndClosingEndsTheLoop) {
  bool checked = false;
  const Answer answer([&] {
    if (Form1 == nullptr || !Form1->isVisible()) return false;
    EXPECT_NE(form_about, nullptr);
    EXPECT_EQ(Application->MainForm(), Form1);
    EXPECT_FALSE(form_about != nullptr && form_about->isVisible());
    EXPECT_EQ(Form1->PageControl1->currentWidget(), Form1->TabSheet1);
    checked = true;
    Form1->close();
    return true;
  });
  EXPECT_EQ(GuardedStartUp(StartUpSteps), 0);
  EXPECT_TRUE(checked);
  EXPECT_EQ(Application->MainForm(), nullptr);
}

// The generic sans-serif of a bare system resolving to a monospace font is replaced; a
// proportional default (the desktop's choice) is kept. Windows lacks Liberation Sans: the
// program's own copy in "fonts" beside it serves, and the system's fonts there (the
// folder ctest gives the offscreen platform) are Liberation Mono and Serif only.
TEST(ProportionalFont, ReplacesOnlyAMonospaceDefault) {
  const QFont saved = QApplication::font();
  struct Row {
    const char* given;
    const char* used;
  };
#ifdef _WIN32
  ASSERT_TRUE(QDir(qEnvironmentVariable("QT_QPA_FONTDIR"))
                  .entryList({QStringLiteral("LiberationSans*")})
                  .isEmpty());
  LoadBundledFonts();
  const Row rows[] = {{"Liberation Mono", "Liberation Sans"},
                      {"Liberation Sans", "Liberation Sans"},
                      {"Liberation Serif", "Liberation Serif"}};
#else
  const Row rows[] = {{"Liberation Mono", "DejaVu Sans"},
                      {"DejaVu Sans Mono", "DejaVu Sans"},
                      {"Liberation Sans", "Liberation Sans"},
                      {"DejaVu Serif", "DejaVu Serif"}};
#endif
  for (const Row& row : rows) {
    QFont given{QString::fromUtf8(row.given)};
    given.setPointSize(11);
    QApplication::setFont(given);
    UseProportionalFont();
    const QFontInfo used(QApplication::font());
    EXPECT_EQ(used.family(), row.used) << row.given;
    EXPECT_FALSE(used.fixedPitch()) << row.given;
    EXPECT_EQ(used.pointSize(), 11) << row.given;
  }
  QApplication::setFont(saved);
}

}  // namespace
