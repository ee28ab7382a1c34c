# Thin wrapper over CMake + Ninja.
#   make test   install what is missing, build with sanitizers, run every test
#   make run    install what is missing, build the application and the backend
#               optimised, start them (ARGS="…" passes options to the application)
#   make bench  install what is missing, build optimised, run the benchmarks
#   make walk   install what is missing, build with sanitizers, walk through
#               the whole application (one line per screen, the screens'
#               pictures in build/walk)
#   make tsan   install what is missing, build with ThreadSanitizer, run the
#               tests of the threaded libraries and the whole-application walk

JOBS      ?= $(shell nproc)
TEST_DIR  := build/test
TSAN_DIR  := build/tsan
VALGRIND_DIR := build/valgrind
REL_DIR   := build/release
WERROR    := $(if $(CI),ON,OFF)

.PHONY: all deps configure-test test run bench walk tsan valgrind-media build-test build-release configure-release clean

all: build-test

deps:
	@scripts/install-deps

# The sanitizer build is unoptimised with line tables only: it halves the
# compile time of a cold build (CI may have two cores), and sanitizer
# reports still name files and lines.
CONFIGURE_TEST = cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" -DCMAKE_C_FLAGS_DEBUG="-O0 -g1" -DQV_SANITIZE=ON -DQV_SHARED_LIBS=ON -DQV_WERROR=$(WERROR) >/dev/null
BUILD_TEST = cmake --build $(TEST_DIR) -j $(JOBS)
RUN_TESTS = ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir $(TEST_DIR) --output-on-failure -j $(JOBS)

configure-test: deps
	@$(CONFIGURE_TEST)

build-test: configure-test
	@$(BUILD_TEST)

# Ends with the wall time of the build and of the tests, also on failure.
test: deps
	@start=$$(date +%s); \
	$(CONFIGURE_TEST) && $(BUILD_TEST); built=$$?; \
	middle=$$(date +%s); tested=0; \
	if [ $$built -eq 0 ]; then $(RUN_TESTS); tested=$$?; fi; \
	end=$$(date +%s); \
	printf 'make test: build %dm%02ds, tests %dm%02ds (wall)\n' \
	  $$(((middle - start) / 60)) $$(((middle - start) % 60)) $$(((end - middle) / 60)) $$(((end - middle) % 60)); \
	[ $$built -eq 0 ] && [ $$tested -eq 0 ]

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

# The walk alone (also part of `make test`): every home tile, module,
# banner page and advert tapped from a fresh application folder.
walk: deps
	@$(CONFIGURE_TEST)
	@cmake --build $(TEST_DIR) -j $(JOBS) --target app_screens_tests
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
	  $(TEST_DIR)/app/screens/app_screens_tests --gtest_filter='WholeAppWalk.*'; status=$$?; \
	echo "make walk: each screen's picture is in $(CURDIR)/build/walk"; exit $$status

# The thread check (not part of `make test`: run it when a change touches
# threads). ThreadSanitizer alone, -O1 as its authors advise (the
# unoptimised build is several times slower under it), in a folder of its
# own. It runs what has threads: the run loop, network, media, web, the
# image cache, storage, the backend, and the whole-application walk.
# cmake/tsan.supp lists the system libraries whose own threads it cannot
# follow; our code is never suppressed.
TSAN_TARGETS := platform_runloop_tests platform_net_tests platform_media_tests platform_web_tests \
  platform_sdk_tests app_storage_tests backend_tests app_screens_tests
TSAN_ENV := TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/cmake/tsan.supp"

tsan: deps
	@start=$$(date +%s); \
	cmake -S . -B $(TSAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
	  -DCMAKE_C_FLAGS_DEBUG="-O1 -g" -DQV_TSAN=ON -DQV_WERROR=$(WERROR) >/dev/null \
	  && cmake --build $(TSAN_DIR) -j $(JOBS) --target $(TSAN_TARGETS); built=$$?; \
	middle=$$(date +%s); tested=0; \
	if [ $$built -eq 0 ]; then \
	  $(TSAN_ENV) ctest --test-dir $(TSAN_DIR) --output-on-failure -j $(JOBS) \
	    -R '^(platform_(runloop|net|media|web)_tests|app_storage_tests|backend_tests)' \
	  && $(TSAN_ENV) $(TSAN_DIR)/platform/sdk/platform_sdk_tests --gtest_brief=1 --gtest_filter='ImageCacheTest.*' \
	  && $(TSAN_ENV) $(TSAN_DIR)/app/screens/app_screens_tests --gtest_brief=1 --gtest_filter='WholeAppWalk.*'; \
	  tested=$$?; fi; \
	end=$$(date +%s); \
	printf 'make tsan: build %dm%02ds, tests %dm%02ds (wall)\n' \
	  $$(((middle - start) / 60)) $$(((middle - start) % 60)) $$(((end - middle) / 60)) $$(((end - middle) % 60)); \
	[ $$built -eq 0 ] && [ $$tested -eq 0 ]

# FFmpeg's libraries are not instrumented by the sanitizers, so a fault in
# what they are given (a picture buffer too small for libswscale) shows only
# under Valgrind: the decoding tests of damaged and crafted media and of odd
# picture sizes, in an unsanitised build of their own (Valgrind cannot run a
# sanitizer build). cmake/valgrind/hwy_timer.cpp says why it is preloaded.
VALGRIND_TESTS := DecodingTest.hostile_and_damaged_media*:DecodingTest.pictures_of_odd_sizes*
VALGRIND_TESTS := $(VALGRIND_TESTS):StreamingTest.inputs_that_cannot_play*:StreamingTest.fmp4_byte_range*
VALGRIND_TESTS := $(VALGRIND_TESTS):PlaylistTest.*:TransportStreamTest.*:MovieHeaderTest.*:Mp3Frame*

valgrind-media: deps
	@cmake -S . -B $(VALGRIND_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
	  -DCMAKE_C_FLAGS_DEBUG="-O1 -g" -DQV_WERROR=$(WERROR) >/dev/null
	@cmake --build $(VALGRIND_DIR) -j $(JOBS) --target platform_media_tests
	@c++ -shared -fPIC -O2 -o $(VALGRIND_DIR)/hwy_timer.so cmake/valgrind/hwy_timer.cpp
	@LD_PRELOAD=$(CURDIR)/$(VALGRIND_DIR)/hwy_timer.so valgrind --error-exitcode=1 --errors-for-leak-kinds=definite \
	  --leak-check=full --track-origins=yes \
	  $(VALGRIND_DIR)/platform/media/platform_media_tests --gtest_brief=1 --gtest_filter='$(VALGRIND_TESTS)'

clean:
	rm -rf build
