#include "app/startup.h"
#include "cli/command_line.h"
#include "platform/application.h"

int main(int argc, char** argv) {
  // A command runs without a window: no GUI object exists before this.
  if (IsCommandLine(argc, argv)) return RunCommandLine(argc, argv);
  TApplication application(argc, argv);
  Application = &application;
  return GuardedStartUp(StartUpSteps);
}
