// The program's commands without a window: run, analyse, sweep, --help, --version.
#pragma once

// Whether the arguments name a command (then no window and no display is needed).
bool IsCommandLine(int argc, char** argv);

// Runs the command with a QCoreApplication; returns the exit code: 0 done, 2 bad
// arguments, 3 a file that cannot be read or is refused, 4 a calculation error.
int RunCommandLine(int argc, char** argv);
