# The README's commands. Each one first installs whatever Debian packages are missing.
JOBS ?= $(shell nproc)

.PHONY: all deps build run test screenshots bench package

all: build

deps:
	@scripts/install-deps

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

run: build
	scripts/run-app build/default

test: deps
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

screenshots: build
	cmake --build --preset default -j $(JOBS) --target velluno-screenshot
	scripts/screenshots build/default

# Release build of bench/ in build/bench, then every benchmark executable.
BENCHMARKS = helper_ratio_bench charset_bench answer_reading_bench window_latency_bench

bench: deps
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS) --target $(BENCHMARKS)
	for b in $(BENCHMARKS); do build/bench/bench/$$b || exit 1; done

package: deps
	cmake --preset package
	cmake --build --preset package -j $(JOBS)
	cpack --preset package
