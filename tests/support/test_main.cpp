// Test entry: an offscreen QApplication for the widgets, then every test.
#include <gtest/gtest.h>

#include "platform/application.h"
#include "platform/convert.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  testing::InitGoogleTest(&argc, argv);
  TApplication application(argc, argv);
  Application = &application;
  application.Initialize();
  DecimalSeparator = QLatin1Char('.');  // the tests choose their separators themselves
  ThousandSeparator = QLatin1Char(',');
  return RUN_ALL_TESTS();
}
