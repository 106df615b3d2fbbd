# The two commands of the README: `make run` and `make test`.
BUILD ?= build
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test deb bench format clean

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

# The Debian package, tovan_<version>_<arch>.deb in the build folder.
deb: build
	cd $(BUILD) && cpack -G DEB

bench: build
	$(BUILD)/bench/tovan_bench

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD)
