# Sourced by the Windows build and test scripts: where the cross-built libraries are,
# and a Wine that runs the cross-built programs (the table generator at build time, the
# tests) with the DLLs found and no prompts. One persistent wineserver serves them all.
#   windows_env BUILD_DIR
windows_env() {
  local build="$1"
  local triple=x86_64-w64-mingw32
  WINDOWS_PREFIX="$("$(dirname "${BASH_SOURCE[0]}")/build-windows-deps" --prefix)"
  local gcc_dir
  gcc_dir="$(dirname "$($triple-g++-posix -print-file-name=libstdc++-6.dll)")"
  mkdir -p "$build"
  export WINEPREFIX="$(cd "$build" && pwd)/wine-prefix"
  export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  local dir path=""
  for dir in "$WINDOWS_PREFIX/qt/bin" "$WINDOWS_PREFIX/qcustomplot/bin" "$gcc_dir" "/usr/$triple/lib"; do
    path+="Z:${dir//\//\\};"
  done
  export WINEPATH="$path"
  # Qt's offscreen platform on Windows reads fonts from one folder: Liberation's, for
  # which the layouts are made. Wine hands a Unix variable WINEQT_X to the program as
  # QT_X (and keeps QT_X itself from it).
  export WINEQT_QPA_FONTDIR='Z:\usr\share\fonts\truetype\liberation'
  # Wine's services (services.exe, winedevice.exe, explorer.exe) are started by the first
  # program of a server and inherit its standard output: a build or test runner reading
  # that program's output then waits for the services to close it, long after the program
  # has ended. So the server is persistent, and its services are started here, detached
  # from every output, before any program whose output is read.
  mkdir -p "$WINEPREFIX"
  wineserver -p </dev/null >/dev/null 2>&1 || true  # or one runs already
  wineboot --init </dev/null >/dev/null 2>&1 || true
}

windows_env_end() {
  wineserver -k 2>/dev/null || true
}
