# The two commands of the README: `make run` and `make test`.
BUILD ?= build
CMAKE_FLAGS ?=
# Seconds each fuzz target runs in `make test` (0 skips them; without clang they are skipped)
# and in `make fuzz`.
FUZZ_SMOKE ?= 3
FUZZ_SECONDS ?= 300

.PHONY: all deps configure build run test test-asan torture fuzz deb bench format clean

all: build

deps:
	@scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD)

run: build
	$(BUILD)/tovan

test: build
	cd $(BUILD) && ctest --output-on-failure -j2
	@if [ "$(FUZZ_SMOKE)" != 0 ]; then scripts/fuzz $(FUZZ_SMOKE) $(BUILD)-fuzz; fi

# The whole suite again with AddressSanitizer and UBSan, in a build folder of its own.
test-asan: deps
	cmake -S . -B $(BUILD)-asan -G Ninja -DTOVAN_SANITIZE=ON -DTOVAN_BUILD_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD)-asan
	cd $(BUILD)-asan && ctest --output-on-failure -j2

fuzz:
	scripts/fuzz $(FUZZ_SECONDS) $(BUILD)-fuzz

# A thousand saves killed at random moments: every file whole, no temp file left.
torture: build
	cd $(BUILD) && TOVAN_KILLS=1000 tests/tovan_crash_tests

# The Debian package, tovan_<version>_<arch>.deb in the build folder.
deb: build
	cd $(BUILD) && cpack -G DEB

bench: build
	$(BUILD)/bench/tovan_bench

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD)
