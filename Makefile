# Thin wrapper over CMake + Ninja.
#   make test   install what is missing, build with sanitizers, run every test
#   make run    install what is missing, build the application and the backend
#               optimised, start them (ARGS="…" passes options to the application)
#   make bench  install what is missing, build optimised, run the benchmarks

JOBS      ?= $(shell nproc)
TEST_DIR  := build/test
REL_DIR   := build/release
WERROR    := $(if $(CI),ON,OFF)

.PHONY: all deps test run bench build-test build-release configure-release clean

all: build-test

deps:
	@scripts/install-deps

# The sanitizer build is unoptimised with line tables only: it halves the
# compile time of a cold build (CI may have two cores), and sanitizer
# reports still name files and lines.
build-test: deps
	@cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" -DCMAKE_C_FLAGS_DEBUG="-O0 -g1" -DQV_SANITIZE=ON -DQV_WERROR=$(WERROR) >/dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS)

test: build-test
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(TEST_DIR) --output-on-failure -j $(JOBS)

configure-release: deps
	@cmake -S . -B $(REL_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_TESTS=OFF -DQV_BENCH=ON >/dev/null

build-release: configure-release
	@cmake --build $(REL_DIR) -j $(JOBS)

# Only what it runs: the application and the local backend.
run: configure-release
	@cmake --build $(REL_DIR) -j $(JOBS) --target quvimarsk quvimarsk-backend
	@scripts/run-app $(REL_DIR) $(ARGS)

bench: build-release
	@scripts/run-bench $(REL_DIR)

clean:
	rm -rf build
