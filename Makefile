# A thin front for CMake. Each target first installs the Debian packages that it lacks (packages.txt).

JOBS ?= $(shell nproc)
export JOBS

CONFIGURE = cmake -S . -G Ninja --log-level=WARNING --no-warn-unused-cli
CTEST = ctest -j $(JOBS) --output-on-failure --no-tests=error
QEMU = qemu-arm -L /usr/arm-linux-gnueabihf

.PHONY: all configure run test sweep test-asan test-tsan arm test-arm bench lint format docs clean

all: configure
	cmake --build build -j $(JOBS) --target mxr mxr-sim

configure:
	@tools/install-packages build
	@$(CONFIGURE) -B build

run: all
	@tools/install-packages run
	@tools/run-unit $(ARGS)

test: configure
	@tools/install-packages test
	cmake --build build -j $(JOBS)
	$(CTEST) --test-dir build

# A power-up, and each command that changes what an output shows, cut by each bus fault at each of their steps, on
# each model. Slow: many starts.
sweep: configure
	@tools/install-packages test
	cmake --build build -j $(JOBS) --target mxr-sim e2e_tests
	tools/sweep build

test-asan:
	@tools/install-packages build test
	@$(CONFIGURE) -B build/asan -DMXR_SANITIZE=address,undefined,float-cast-overflow
	cmake --build build/asan -j $(JOBS)
	$(CTEST) --test-dir build/asan

test-tsan:
	@tools/install-packages build test
	@$(CONFIGURE) -B build/tsan -DMXR_SANITIZE=thread
	cmake --build build/tsan -j $(JOBS) --target e2e_tests
	TSAN_OPTIONS=halt_on_error=1 $(CTEST) --test-dir build/tsan -R '^e2e\.'

arm:
	@tools/install-packages build arm
	@tools/make-arm-sysroot
	@$(CONFIGURE) -B build/arm --toolchain cmake/Arm.cmake
	cmake --build build/arm -j $(JOBS)

# Everything but the whole-unit tests, then one run of the whole unit.
test-arm: arm
	@tools/install-packages test run
	MXR_EMULATOR="$(QEMU)" $(CTEST) --test-dir build/arm -E '^e2e\.'
	tools/smoke-test $(QEMU) build/arm/mxr-sim

bench: configure
	cmake --build build -j $(JOBS) --target mxr-benchmark
	build/tests/mxr-benchmark

lint: configure
	@tools/install-packages lint
	tools/lint

format:
	@tools/install-packages lint
	find src sim tests -name '*.cpp' -o -name '*.h' | xargs clang-format -i

docs:
	tools/make-command-reference >docs/commands.new
	mv docs/commands.new docs/commands.md

clean:
	rm -rf build
