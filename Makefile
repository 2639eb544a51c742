# A thin front for CMake. Each target first installs the Debian packages that it lacks (packages.txt).

JOBS ?= $(shell nproc)
export JOBS

.PHONY: all configure run test lint format clean

all: configure
	cmake --build build -j $(JOBS) --target mxr mxr-sim

configure:
	@tools/install-packages build
	@cmake -S . -B build -G Ninja --log-level=WARNING

run: all
	@tools/install-packages run
	@tools/run-unit $(ARGS)

test: configure
	@tools/install-packages test
	cmake --build build -j $(JOBS)
	ctest --test-dir build -j $(JOBS) --output-on-failure

lint: configure
	@tools/install-packages lint
	tools/lint

format:
	@tools/install-packages lint
	find src sim tests -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
