# make test   installs what is missing, builds everything, runs every test
# make run    installs what is missing, builds and starts Quendra
PRESET ?= release
BUILD := build/$(PRESET)

.PHONY: all deps configure build test run asan-test clean

all: build

deps:
	@./tools/install-deps

configure: deps
	cmake --preset $(PRESET) >/dev/null

build: configure
	cmake --build --preset $(PRESET)

test: build
	ctest --preset $(PRESET)

asan-test:
	$(MAKE) test PRESET=asan

run: build
	@echo "The window is not built yet: only the conversion core and its tests exist."

clean:
	rm -rf build
