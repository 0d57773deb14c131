# make run: install what is missing, build, start the program.
# make test: install what is missing, check the formatting, build, run every test (the
#            unit tests once more under a Russian locale and another date), then again
#            built with AddressSanitizer and UndefinedBehaviorSanitizer, then each fuzz
#            target for a short fixed time; last, the Windows build under Wine (make
#            test-windows; VELMARIN_WINDOWS_TESTS=0 leaves it out).
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
JOBS ?= $(shell nproc)

.PHONY: all deps build run test test-plain test-locale test-asan test-fuzz package clean format \
        format-check windows test-windows test-windows-unless-skipped

all: build

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# make package: the Debian package velmarin_<version>_<arch>.deb in $(BUILD).
package: build
	cmake --build $(BUILD) --target package

# Only the program: the tests and the benchmark are built by make build and make test.
run: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target velmarin
	./$(BUILD)/velmarin

test: format-check test-plain test-locale test-asan test-fuzz test-windows-unless-skipped

test-plain: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The unit tests again where the user's locale has a comma and a non-breaking space, and
# with the calendar clock at another date (the monotonic clock left real): no test may
# depend on the time of day. The date crosses 2^31 seconds during the run.
FAKE_START ?= 2038-01-19 03:14:00
test-locale: build
	cd $(BUILD) && LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 FAKETIME_DONT_FAKE_MONOTONIC=1 \
	  faketime '$(FAKE_START)' ctest --output-on-failure -j $(JOBS) -L unit

$(ASAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVELMARIN_SANITIZE=ON

# Any sanitizer report fails the test that produced it.
test-asan: deps $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  ctest --output-on-failure -j $(JOBS) -LE e2e

$(FUZZ_BUILD)/CMakeCache.txt:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVELMARIN_SANITIZE=ON -DVELMARIN_FUZZ=ON

# libFuzzer with clang: each target for VELMARIN_FUZZ_SECONDS (20) on a copy of its seed
# corpus in fuzz/corpus; a crash, sanitizer report, leak or timeout fails.
test-fuzz: deps $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	cd $(FUZZ_BUILD) && ctest --output-on-failure -j $(JOBS) -L fuzz

# make windows: velmarin-<version>-windows-x64.zip in $(WINDOWS_BUILD), cross-built with
# mingw-w64 against Qt, QCustomPlot and GoogleTest built from Debian's sources once and
# kept in $${XDG_CACHE_HOME:-~/.cache}/velmarin-windows (scripts/build-windows-deps).
# make test-windows: the whole suite under Wine, then the zip's program under Wine and Xvfb.
WINDOWS_BUILD ?= build-windows

windows:
	scripts/build-windows $(WINDOWS_BUILD) $(JOBS)

test-windows:
	scripts/test-windows $(WINDOWS_BUILD) $(JOBS)

# make test runs the Windows suite unless VELMARIN_WINDOWS_TESTS=0; the first run builds
# the cross-built libraries into the cache (scripts/build-windows-deps).
test-windows-unless-skipped:
	@if [ "$(VELMARIN_WINDOWS_TESTS)" = 0 ]; then \
	  echo "make test: the Windows suite left out (VELMARIN_WINDOWS_TESTS=0)"; \
	else \
	  $(MAKE) test-windows; \
	fi

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

format-check: deps
	clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) build-*
