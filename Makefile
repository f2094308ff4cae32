# make run   builds Clubdex and starts the roster program in data/
# make test  builds Clubdex and runs every test
# make check-sanitize  runs every test built with ASan and UBSan
# make fuzz-smoke      a short fixed-seed run of each fuzz target (clang)
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)

SANITIZE_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
CLANG_CXX ?= clang++-16
FUZZ_RUNS ?= 20000

PREFIX ?= /usr/local
INSTALLED = bin/ClubdexM bin/ClubdexC share/man/man1/ClubdexM.1 share/man/man1/ClubdexC.1

.PHONY: all deps deps-checks configure build run test bench install uninstall check-sanitize fuzz-build fuzz-smoke clean

all: build

deps:
	@tools/ensure-packages

deps-checks:
	@tools/ensure-packages checks

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) > /dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@mkdir -p data
	@cd data && ../$(BUILD_DIR)/bin/ClubdexM

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Installs both programs side by side (they find each other there) with
# their manual pages; DESTDIR is honoured.
install: build
	@cmake --install $(BUILD_DIR) --prefix $(PREFIX)

uninstall:
	@for file in $(INSTALLED); do rm -f "$(DESTDIR)$(PREFIX)/$$file"; done

# Benchmarks and measurements of the real programs in a terminal, written to
# bench/RESULTS.md.
bench: deps
	@cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release > /dev/null
	@cmake --build build-release -j $(JOBS)
	@bench/write-results build-release > bench/RESULTS.md
	@cat bench/RESULTS.md

# Reports go to files (see tests/fuzz/SanitizerDefaults.cpp): any file there
# fails the check, also one from a program a test ran in a terminal.
check-sanitize: deps-checks
	@cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=$(CLANG_CXX) \
	  -DCLUBDEX_SANITIZE=ON > /dev/null
	@cmake --build $(SANITIZE_DIR) -j $(JOBS)
	@rm -rf $(SANITIZE_DIR)/sanitizer-logs && mkdir -p $(SANITIZE_DIR)/sanitizer-logs
	@cd $(SANITIZE_DIR) && { ctest --output-on-failure -j $(JOBS); status=$$?; \
	  if [ -n "$$(ls sanitizer-logs)" ]; then \
	    tail -n +1 sanitizer-logs/*; echo "check-sanitize: sanitizer reports above" >&2; exit 1; \
	  fi; exit $$status; }

fuzz-build: deps-checks
	@cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=$(CLANG_CXX) \
	  -DCLUBDEX_FUZZ=ON > /dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target clubdex_fuzzers

fuzz-smoke: fuzz-build
	@tests/fuzz/run-smoke $(FUZZ_DIR)/tests/fuzz $(FUZZ_RUNS)

clean:
	rm -rf $(BUILD_DIR)
