# The README's commands. Each one first installs whatever Debian packages are missing.
JOBS ?= $(shell nproc)

.PHONY: all deps build run test test-tsan lint lint-changed screenshots bench package fuzz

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

# The whole suite again under ThreadSanitizer (build/tsan). Every process
# writes its reports to build/tsan/tsan-reports; any report in which the
# program's own code acted fails the run (tests/check-tsan-reports says how).
TSAN_REPORTS = build/tsan/tsan-reports
test-tsan: deps
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS)
	rm -rf $(TSAN_REPORTS) && mkdir -p $(TSAN_REPORTS)
	ctest --preset tsan -j $(JOBS); suite=$$?; \
	tests/check-tsan-reports $(TSAN_REPORTS) && exit $$suite

# Every fuzz target for FUZZ_SECONDS each, one after the other (FUZZ_TARGETS
# picks some of them); new inputs and findings stay in build/fuzz.
FUZZ_SECONDS ?= 300
FUZZ_TARGETS ?=
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	fuzz/run-fuzzers build/fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# clang-tidy (.clang-tidy) and clazy over the sources of the sanitize build;
# `make lint CHANGED_SINCE=<rev>` checks only the .cpp files changed since <rev>.
lint: deps
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	scripts/lint build/sanitize $(if $(CHANGED_SINCE),--changed-since $(CHANGED_SINCE))

# What CI checks: the files changed by the commits of the last day and any
# change not yet committed (all files while the history is younger than a day).
lint-changed:
	$(MAKE) lint CHANGED_SINCE=$$(git rev-list -1 --before='24 hours ago' HEAD)

screenshots: build
	cmake --build --preset default -j $(JOBS) --target velluno-screenshot
	scripts/screenshots build/default

# Release build of bench/ in build/bench, then every benchmark executable.
BENCHMARKS = helper_ratio_bench charset_bench answer_reading_bench window_latency_bench end_to_end_bench play_count_chart_bench playback_bench relayed_flows_bench recording_save_bench

bench: deps
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS) --target $(BENCHMARKS)
	for b in $(BENCHMARKS); do build/bench/bench/$$b || exit 1; done

package: deps
	cmake --preset package
	cmake --build --preset package -j $(JOBS)
	cpack --preset package
