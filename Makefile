# SPDX-License-Identifier: GPL-3.0-or-later
# The two commands of the README: `make run` and `make test`.
BUILD ?= build
CMAKE_FLAGS ?=
# Seconds each fuzz target runs in `make test` (0 skips them; without clang they are skipped)
# and in `make fuzz`.
FUZZ_SMOKE ?= 3
FUZZ_SECONDS ?= 300

.PHONY: all run-build test-build run test test-asan torture fuzz deb bench format clean

all: run-build

# `make run` installs and builds only what the program needs; `make test` adds the tests, the
# benchmarks and the tools of fuzzing and packaging. Each states the options it needs, so the two
# can take turns in one build folder.
run-build:
	@scripts/install-deps run
	cmake -S . -B $(BUILD) -G Ninja -DTOVAN_BUILD_TESTS=OFF -DTOVAN_BUILD_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD)

test-build:
	@scripts/install-deps run test
	cmake -S . -B $(BUILD) -G Ninja -DTOVAN_BUILD_TESTS=ON -DTOVAN_BUILD_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD)

run: run-build
	$(BUILD)/tovan

test: test-build
	cd $(BUILD) && ctest --output-on-failure -j2
	@if [ "$(FUZZ_SMOKE)" != 0 ]; then scripts/fuzz $(FUZZ_SMOKE) $(BUILD)-fuzz; fi

# The whole suite again with AddressSanitizer and UBSan, in a build folder of its own.
test-asan:
	@scripts/install-deps run test
	cmake -S . -B $(BUILD)-asan -G Ninja -DTOVAN_SANITIZE=ON -DTOVAN_BUILD_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD)-asan
	cd $(BUILD)-asan && ctest --output-on-failure -j2

fuzz:
	@scripts/install-deps run test
	scripts/fuzz $(FUZZ_SECONDS) $(BUILD)-fuzz

# A thousand saves killed at random moments: every file whole, no temp file left.
torture: test-build
	cd $(BUILD) && TOVAN_KILLS=1000 tests/tovan_crash_tests

# The Debian package as Debian builds it (debian/, dpkg-buildpackage), tovan_<version>_<arch>.deb
# and its debug symbols in the build folder.
deb:
	@scripts/install-deps run deb
	scripts/build-deb $(BUILD)

bench: test-build
	$(BUILD)/bench/tovan_bench

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD)
