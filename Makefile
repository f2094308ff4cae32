# make run   builds Clubdex and starts the roster program in data/
# make test  builds Clubdex and runs every test
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test bench clean

all: build

deps:
	@tools/ensure-packages

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) > /dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@mkdir -p data
	@cd data && ../$(BUILD_DIR)/bin/ClubdexM

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: deps
	@cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release > /dev/null
	@cmake --build build-release -j $(JOBS)
	@build-release/bench/clubdex_bench
	@build-release/bench/measure_terminal build-release/bin

clean:
	rm -rf $(BUILD_DIR)
