# make run    builds the programs and starts the roster program in data/
# make test   builds Clubdex with its tests and runs every test (make build: no run)
# make install / uninstall   a stripped Release build under PREFIX (DESTDIR honoured)
# make deb    the Debian package, in build-deb/
# make bench  benchmarks and terminal measurements, written to bench/RESULTS.md
# make kill-soak       the random-kill tests of imports and purges, 2000 runs each
# make crash-soak      the model-based crash test for 20,000 steps (CRASH_STEPS, CRASH_SEED)
# make check-sanitize  runs every test built with ASan and UBSan
# make fuzz-smoke      a short fixed-seed run of each fuzz target (clang)
# make fuzz-long       a long run of each fuzz target: FUZZ_LONG_RUNS runs or FUZZ_LONG_SECONDS each
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
# CI sets WERROR=ON so that a new warning fails it; the users' build does not.
WERROR ?= OFF

RELEASE_DIR ?= build-release
BENCH_DIR ?= build-bench
SANITIZE_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
DEB_DIR ?= build-deb
CLANG_CXX ?= clang++-16
FUZZ_RUNS ?= 20000
FUZZ_LONG_RUNS ?= 1000000
# Seconds per target instead of a number of runs, when set.
FUZZ_LONG_SECONDS ?=

PREFIX ?= /usr/local
DESTDIR ?=

CONFIGURE = cmake -S . -DCLUBDEX_WERROR=$(WERROR)

KILL_RUNS ?= 2000
CRASH_STEPS ?= 20000
CRASH_SEED ?= 20261213

.PHONY: all build run test kill-soak crash-soak bench bench-build install uninstall deb \
        check-sanitize fuzz-build fuzz-smoke fuzz-long clean

all: build

# The programs with the unit and end-to-end tests, for working on Clubdex.
build:
	@tools/ensure-packages test
	@$(CONFIGURE) -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DBUILD_TESTING=ON \
	  -DCLUBDEX_BENCH=OFF > /dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Only the programs and the libraries they use, so that a first start on
# a fresh machine takes seconds, not minutes. A build folder that make build
# or make test configured keeps its tests.
run:
	@tools/ensure-packages run
	@test -f $(BUILD_DIR)/CMakeCache.txt || $(CONFIGURE) -B $(BUILD_DIR) \
	  -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DBUILD_TESTING=OFF -DCLUBDEX_BENCH=OFF > /dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target ClubdexM ClubdexC ClubdexS ClubdexD
	@mkdir -p data
	@cd data && ../$(BUILD_DIR)/bin/ClubdexM

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# make test kills each import and purge at 100 random instants; this, at many more.
kill-soak: build
	@CLUBDEX_KILL_RUNS=$(KILL_RUNS) $(BUILD_DIR)/tests/clubdex_tests --gtest_filter='*RandomKill*:FatFolder*'

# make test runs the model-based crash test for 300 steps; this, for many more.
crash-soak: build
	@CLUBDEX_CRASH_STEPS=$(CRASH_STEPS) CLUBDEX_CRASH_SEED=$(CRASH_SEED) \
	  $(BUILD_DIR)/tests/clubdex_tests --gtest_filter='CrashModel*'

# Installs the programs side by side (they find each other there) with
# their manual pages. CMake records every file it installs, without DESTDIR,
# in $(RELEASE_DIR)/install_manifest.txt, which is all that uninstall removes:
# give uninstall the DESTDIR the install had.
install:
	@tools/ensure-packages run
	@$(CONFIGURE) -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
	  -DCLUBDEX_BENCH=OFF > /dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS)
	@DESTDIR="$(DESTDIR)" cmake --install $(RELEASE_DIR) --prefix $(PREFIX) --strip

uninstall:
	@test -f $(RELEASE_DIR)/install_manifest.txt || \
	  { echo "make uninstall: no $(RELEASE_DIR)/install_manifest.txt, nothing was installed from here" >&2; exit 1; }
	@while IFS= read -r file || [ -n "$$file" ]; do \
	  echo "-- Removing: $(DESTDIR)$$file"; rm -f -- "$(DESTDIR)$$file"; \
	done < $(RELEASE_DIR)/install_manifest.txt

# dpkg-buildpackage writes its results beside the source folder, so the
# package is built from a copy of the tree in $(DEB_DIR)/src and lands in
# $(DEB_DIR). The package's own build runs the tests.
deb:
	@tools/ensure-packages deb
	@rm -rf $(DEB_DIR) && mkdir -p $(DEB_DIR)/src
	@tar -cf - --exclude-vcs --exclude='./build*' --exclude='./obj-*' --exclude=./data \
	  --exclude=./$(DEB_DIR) . | tar -xf - -C $(DEB_DIR)/src
	@cd $(DEB_DIR)/src && dpkg-buildpackage -us -uc -b -j$(JOBS)
	@ls $(DEB_DIR)/*.deb
	@if command -v lintian > /dev/null; then lintian $(DEB_DIR)/*.deb; fi

bench-build:
	@tools/ensure-packages bench
	@$(CONFIGURE) -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
	  -DCLUBDEX_BENCH=ON > /dev/null
	@cmake --build $(BENCH_DIR) -j $(JOBS)

bench: bench-build
	@bench/write-results $(BENCH_DIR) > bench/RESULTS.md
	@cat bench/RESULTS.md

# Reports go to files (see tests/fuzz/SanitizerDefaults.cpp): any file there
# fails the check, also one from a program a test ran in a terminal.
check-sanitize:
	@tools/ensure-packages checks
	@$(CONFIGURE) -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=$(CLANG_CXX) \
	  -DBUILD_TESTING=ON -DCLUBDEX_SANITIZE=ON > /dev/null
	@cmake --build $(SANITIZE_DIR) -j $(JOBS)
	@rm -rf $(SANITIZE_DIR)/sanitizer-logs && mkdir -p $(SANITIZE_DIR)/sanitizer-logs
	@cd $(SANITIZE_DIR) && { ctest --output-on-failure -j $(JOBS); status=$$?; \
	  if [ -n "$$(ls sanitizer-logs)" ]; then \
	    tail -n +1 sanitizer-logs/*; echo "check-sanitize: sanitizer reports above" >&2; exit 1; \
	  fi; exit $$status; }

fuzz-build:
	@tools/ensure-packages checks
	@$(CONFIGURE) -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=$(CLANG_CXX) \
	  -DBUILD_TESTING=OFF -DCLUBDEX_FUZZ=ON > /dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target clubdex_fuzzers

fuzz-smoke: fuzz-build
	@tests/fuzz/run-smoke $(FUZZ_DIR)/tests/fuzz $(FUZZ_RUNS)

# The grown corpora, the logs and any crash input stay in $(FUZZ_DIR)/fuzz-long.
fuzz-long: fuzz-build
	@tests/fuzz/run-long $(FUZZ_DIR)/tests/fuzz $(FUZZ_DIR)/fuzz-long $(FUZZ_LONG_RUNS) $(FUZZ_LONG_SECONDS)

clean:
	rm -rf $(BUILD_DIR) $(RELEASE_DIR) $(BENCH_DIR) $(SANITIZE_DIR) $(FUZZ_DIR) $(DEB_DIR)
