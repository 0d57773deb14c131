// The commands' standard output and error on every platform.
#pragma once

#include <QByteArray>
#include <cstdio>

// On Windows the program is a GUI program without a console of its own: a command started
// from a console attaches to it where the standard handles are not redirected, and the
// streams are put in binary mode so that pipes and files get the same bytes as on Linux
// (UTF-8, no CR before LF). Elsewhere nothing is to be done.
void PrepareStandardStreams();

// Writes UTF-8 text to the stream and flushes it; a Windows console gets the text in
// UTF-16, as its code page need not be UTF-8.
void WriteText(std::FILE* stream, const QByteArray& utf8);

// Whether the stream is a terminal (on Windows a console).
bool IsTerminal(std::FILE* stream);
