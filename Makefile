# make test   installs what is missing, builds everything, runs every test:
#             the Linux suites, then (with the default preset) the Windows
#             core suites under Wine
# make run    installs what is missing, builds and starts Quendra
# make bench  core and start-up benchmarks beside their baselines
# make fuzz   every fuzz target for FUZZ_SECONDS each (clang, libFuzzer)
PRESET ?= release
BUILD := build/$(PRESET)
# The Windows build is the same whatever the Linux preset: it runs once, with
# the default one.
WINDOWS ?= $(if $(filter release,$(PRESET)),1,0)

.PHONY: all deps configure build test run asan-test fuzz bench clean windows-test

all: build

deps:
	@./tools/install-deps

configure: deps
	cmake --preset $(PRESET) >/dev/null

build: configure
	cmake --build --preset $(PRESET)

test: build
	ctest --preset $(PRESET)
ifeq ($(WINDOWS),1)
	$(MAKE) windows-test
endif

# The core and its tests as Windows programs (MinGW-w64), run under Wine. The
# last step waits for the prefix's wineserver to end.
windows-test: deps
	cmake --preset windows >/dev/null
	cmake --build --preset windows
	ctest --preset windows; status=$$?; \
	WINEPREFIX=$(CURDIR)/build/windows/wine-prefix wineserver -w; exit $$status

asan-test:
	$(MAKE) test PRESET=asan

run: build
	@./tools/run $(BUILD)/app/quendra

FUZZ_SECONDS ?= 180
fuzz:
	@./tools/install-deps clang libclang-rt-14-dev
	./tools/fuzz $(FUZZ_SECONDS)

bench: deps
	./tools/bench

clean:
	rm -rf build

# make package  a Debian package of Quendra: build/quendra_<version>_amd64.deb
.PHONY: package
package: configure
	@./tools/install-deps dpkg-dev file
	cmake --build --preset $(PRESET) --target quendra
	cpack --config $(BUILD)/CPackConfig.cmake -B build
