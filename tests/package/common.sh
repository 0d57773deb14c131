# Shared by the package tests.

# Reads package names, one a line; prints those that are build or test tools, which the
# program's users do not need.
build_or_test_tools() {
  grep -E -e '-dev$|^(gcc|g\+\+|cpp|clang)(-[0-9]+)?$|^(binutils|cmake|libclang|libgtest|libgmock)' \
          -e '^(make|valgrind|xvfb|xauth|xdotool|lintian|debootstrap|dpkg-dev)$'
}

fail() { echo "FAIL: $*"; exit 1; }
