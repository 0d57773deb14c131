#include "app/startup.h"
#include "platform/application.h"

int main(int argc, char** argv) {
  TApplication application(argc, argv);
  Application = &application;
  return GuardedStartUp(StartUpSteps);
}
