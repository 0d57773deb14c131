/*
 * Prepares the standard streams and writes UTF-8 text to them. On Windows a stream that is a
 * console is written through the console's own call, bypassing stdio; pipes, files and other
 * platforms get the bytes unchanged. PrepareStandardStreams belongs before the first output.
 */
#include "cli/console.h"

#include <QString>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#ifdef _WIN32
namespace {

// A null or invalid handle, or one of unknown type, counts as not redirected.
bool Redirected(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// The console the stream writes to, or null for a pipe, a file or the null device.
HANDLE ConsoleOf(std::FILE* stream) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode = 0;
  // GetConsoleMode succeeds only for a console, which tells it from other character devices such
  // as NUL.
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

}  // namespace
#endif

void PrepareStandardStreams() {
#ifdef _WIN32
  // Attached also when both are redirected: Ctrl+C in that console then ends a command.
  const bool out = Redirected(STD_OUTPUT_HANDLE);
  const bool err = Redirected(STD_ERROR_HANDLE);
  // Fails when the parent has no console; the streams then stay as they are.
  if (AttachConsole(ATTACH_PARENT_PROCESS)) {
    if (!out && std::freopen("CONOUT$", "w", stdout)) std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (!err && std::freopen("CONOUT$", "w", stderr)) std::setvbuf(stderr, nullptr, _IONBF, 0);
  }
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
}

void WriteText(std::FILE* stream, const QByteArray& utf8) {
#ifdef _WIN32
  if (const HANDLE console = ConsoleOf(stream)) {
    // Text still buffered in stdio must come out before what WriteConsoleW writes directly.
    std::fflush(stream);
    const QString text = QString::fromUtf8(utf8);
    DWORD written = 0;
    WriteConsoleW(console, text.utf16(), static_cast<DWORD>(text.size()), &written, nullptr);
    return;
  }
#endif
  std::fwrite(utf8.constData(), 1, static_cast<std::size_t>(utf8.size()), stream);
  std::fflush(stream);
}

bool IsTerminal(std::FILE* stream) {
#ifdef _WIN32
  return ConsoleOf(stream) != nullptr;
#else
  return isatty(fileno(stream)) == 1;
#endif
}
