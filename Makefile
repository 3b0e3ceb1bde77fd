# make test   installs what is missing, builds everything, runs every test
# make run    installs what is missing, builds and starts Quendra
# make bench  core and start-up benchmarks beside their baselines
# make fuzz   every fuzz target for FUZZ_SECONDS each (clang, libFuzzer)
PRESET ?= release
BUILD := build/$(PRESET)
# CI builds with WERROR=ON: a warning fails the build.
WERROR ?= OFF

.PHONY: all deps configure build test run asan-test fuzz bench clean

all: build

deps:
	@./tools/install-deps

configure: deps
	cmake --preset $(PRESET) -DQUENDRA_WERROR=$(WERROR) >/dev/null

build: configure
	cmake --build --preset $(PRESET)

test: build
	ctest --preset $(PRESET)

asan-test:
	$(MAKE) test PRESET=asan

run: build
	@./tools/run $(BUILD)/app/quendra

FUZZ_SECONDS ?= 180
fuzz:
	@./tools/install-deps clang libclang-rt-14-dev
	./tools/fuzz $(FUZZ_SECONDS)

bench: deps
	@./tools/install-deps valgrind
	./tools/bench --callgrind

clean:
	rm -rf build

# make package  a Debian package of Quendra: build/quendra_<version>_amd64.deb
.PHONY: package
package: configure
	@./tools/install-deps dpkg-dev file
	cmake --build --preset $(PRESET) --target quendra
	cpack --config $(BUILD)/CPackConfig.cmake -B build
