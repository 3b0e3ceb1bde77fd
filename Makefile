# make test   installs what is missing, builds everything, runs every test:
#             the Linux suites, then (with the default preset) the Windows
#             core suites under Wine
# make run    installs what is missing, builds and starts Quendra
# make windows-run  the same with quendra.exe under Wine
# make bench  core and start-up benchmarks beside their baselines
# make fuzz   every fuzz target for FUZZ_SECONDS each (clang, libFuzzer)
PRESET ?= release
BUILD := build/$(PRESET)
# The Windows build is the same whatever the Linux preset: it runs once, with
# the default one.
WINDOWS ?= $(if $(filter release,$(PRESET)),1,0)
# With it, the Linux build drives the Windows program under Wine too.
WINDOWS_EXE := $(CURDIR)/build/windows/app/windows/quendra.exe
WINDOWS_E2E := $(if $(filter 1,$(WINDOWS)),-DQUENDRA_WINDOWS_EXECUTABLE=$(WINDOWS_EXE))
# CI builds with WERROR=ON: a warning fails the build.
WERROR ?= OFF

.PHONY: all deps configure build test run asan-test fuzz bench clean windows-build windows-test \
	windows-run

all: build

deps:
	@./tools/install-deps

configure: deps
	cmake --preset $(PRESET) -DQUENDRA_WERROR=$(WERROR) $(WINDOWS_E2E) >/dev/null

build: configure
	cmake --build --preset $(PRESET)

test: build
ifeq ($(WINDOWS),1)
	$(MAKE) windows-build
endif
	ctest --preset $(PRESET)
ifeq ($(WINDOWS),1)
	$(MAKE) windows-test
endif

# The core and its tests as Windows programs (MinGW-w64), run under Wine. The
# tests' fixtures start and end the wineservers of their prefixes.
windows-build: deps
	cmake --preset windows -DQUENDRA_WERROR=$(WERROR) >/dev/null
	cmake --build --preset windows

windows-test: windows-build
	ctest --preset windows

asan-test:
	$(MAKE) test PRESET=asan

run: build
	@./tools/run $(BUILD)/app/qt/quendra

# quendra.exe alone, in the Windows build's own Wine prefix.
windows-run: deps
	cmake --preset windows -DQUENDRA_WERROR=$(WERROR) >/dev/null
	cmake --build --preset windows --target quendra wine_prefix
	@WINEPREFIX=$(CURDIR)/build/windows/wine-prefix WINEDEBUG=-all \
	    WINEDLLOVERRIDES="mscoree,mshtml=" ./tools/run $(WINDOWS_EXE)

FUZZ_SECONDS ?= 180
fuzz:
	@./tools/install-deps clang libclang-rt-14-dev
	./tools/fuzz $(FUZZ_SECONDS)

bench: deps
	@./tools/install-deps valgrind
	./tools/bench --callgrind

clean:
	rm -rf build

# make package  a Debian package of Quendra, build/quendra_<version>_amd64.deb,
#               and for Windows a setup program and a portable zip:
#               build/quendra-<version>-setup.exe, ...-windows-x64.zip
.PHONY: package
package: configure
	@./tools/install-deps dpkg-dev file
	cmake --build --preset $(PRESET) --target quendra quendra-convert
	cpack --config $(BUILD)/CPackConfig.cmake -B build
	cmake --preset windows -DQUENDRA_WERROR=$(WERROR) >/dev/null
	rm -rf build/windows/packages
	cmake --build --preset windows --target windows_packages
	cp build/windows/packages/* build/
