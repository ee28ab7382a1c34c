# Helpers that give every layer the same shape:
#   qv_library(NAME DEPENDS ...)   one library from the folder's .cpp
#                                  files at any depth (its own tests/ and
#                                  tools/ folders excluded), include root =
#                                  the repository root
#   qv_tests(NAME DEPENDS ...)     one GoogleTest program from the folder's
#                                  tests/**/*.cpp, registered with ctest as
#                                  one entry, or as a few shards when large
#   Both take NO_UNITY file...     files (relative to the folder) compiled
#                                  alone, outside the unity batches
# Both compile in unity batches with precompiled headers (see "Build speed"
# below): a new library gets the fast build by calling them, nothing more.

set(QV_WARNINGS -Wall -Wextra -Wno-unused-parameter)
# GCC 12 reports std::string concatenation in optimised builds as an
# overlapping memcpy (-Wrestrict) or, for "literal" + std::string, as a copy
# beyond the largest object (-Wstringop-overflow, else -Warray-bounds), and a
# moved-from std::variant alternative as "maybe uninitialized", depending on
# what it happened to inline (which changes with the unity batches): all
# known false positives of that release. The unoptimised build reports
# neither of the copy warnings, so its flags stay as they were.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND QV_WARNINGS -Wno-restrict -Wno-maybe-uninitialized
       $<$<NOT:$<CONFIG:Debug>>:-Wno-stringop-overflow> $<$<NOT:$<CONFIG:Debug>>:-Wno-array-bounds>)
  # The thread-checking build is a Debug build compiled at -O1: optimised.
  if(QV_TSAN)
    list(APPEND QV_WARNINGS -Wno-stringop-overflow -Wno-array-bounds)
  endif()
endif()

# The sanitizer build (QV_SANITIZE) checks the system's code with
# AddressSanitizer and UndefinedBehaviorSanitizer. A test program's own files
# get AddressSanitizer's heap checks only: the code under test is checked in
# its libraries, and instrumenting every local of the assertion-heavy test
# code for stack and undefined-behaviour checks cost over a third of a cold
# build's compile time of the tests.
# Three of UndefinedBehaviorSanitizer's checks are left out, each covered
# otherwise or moot here: null (AddressSanitizer reports the dereference),
# alignment (x86-64 loads unaligned data) and vptr (AddressSanitizer reports
# a call through a freed object). Together they were a third of a library
# file's compile time and four fifths of the per-check data every program
# relocates at start.
set(QV_SANITIZE_CODE -fsanitize=address,undefined -fno-sanitize=null,alignment,vptr -fno-sanitize-recover=undefined)
set(QV_SANITIZE_TEST_CODE -fsanitize=address --param=asan-stack=0)
if(QV_SANITIZE)
  add_compile_options(-fno-omit-frame-pointer)
  # Every program carries both runtimes, whichever of its files use them.
  add_link_options(-fsanitize=address,undefined)
  # Test programs are not position independent: one of this size spends
  # about a second of every start (one per ctest shard) on relocations. The
  # release build keeps position-independent programs.
  add_link_options(-no-pie)
endif()

# Shared libraries (QV_SHARED_LIBS, the sanitizer build): each library's code
# is on disk once instead of in every test program that links it. Static,
# the sanitizer's per-check data alone made each of some sixty test programs
# over 200 MB, a build of 12 GB that filled a CI machine's disk. Every file is
# position independent, so that the precompiled headers serve libraries and
# programs alike.
if(QV_SHARED_LIBS)
  add_compile_options(-fPIC)
endif()

# The thread-checking build (QV_TSAN, `make tsan`) instruments every file,
# tests included, with ThreadSanitizer. It cannot share a process with
# AddressSanitizer, so it has a build folder of its own.
if(QV_TSAN AND QV_SANITIZE)
  message(FATAL_ERROR "QV_TSAN and QV_SANITIZE cannot be combined: ThreadSanitizer runs alone")
endif()
if(QV_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Warnings and sanitizer flags for TARGET; TESTS for a test program's own
# files (and the precompiled headers they use).
function(qv_compile_options target)
  cmake_parse_arguments(ARG "TESTS" "" "" ${ARGN})
  target_compile_options(${target} PRIVATE ${QV_WARNINGS})
  if(QV_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(QV_SANITIZE AND ARG_TESTS)
    target_compile_options(${target} PRIVATE ${QV_SANITIZE_TEST_CODE})
  elseif(QV_SANITIZE)
    target_compile_options(${target} PRIVATE ${QV_SANITIZE_CODE})
  endif()
endfunction()

# -pthread everywhere: cairo and pango ask for it (it defines _REENTRANT), and
# a precompiled header is used only by files compiled with the same macros.
add_compile_options(-pthread)

# lld links the large test programs several times faster than ld.bfd. Used
# when the compiler can link with it (the package may be missing); the
# default linker otherwise.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld QV_LINKS_WITH_LLD)
if(QV_LINKS_WITH_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# ---------------------------------------------------------------------------
# Build speed
#
# Most of a cold build's compile time is spent parsing the same standard,
# platform and GoogleTest headers in every file. Two standard tools cut it:
# - unity builds: each target compiles its files in batches of
#   QV_UNITY_BATCH_SIZE, so the headers are parsed once per batch. Files in
#   one batch share a translation unit: names in anonymous namespaces must
#   not repeat across a target's files.
# - precompiled headers: a few shared header sets, each compiled once by a
#   small host target and reused by every target of the same kind.
# Turn either off (-DQV_UNITY=OFF, -DQV_PCH=OFF) to check that every file
# includes what it uses.
option(QV_UNITY "Compile each target's files in unity batches" ON)
set(QV_UNITY_BATCH_SIZE 8 CACHE STRING "Files per unity batch")
option(QV_PCH "Precompile the heavy standard, platform and test headers" ON)

# The standard headers most files include, directly or through our own.
set(QV_PCH_STD
  <algorithm> <array> <atomic> <chrono> <cmath> <condition_variable> <cstddef>
  <cstdint> <cstdio> <cstdlib> <cstring> <deque> <filesystem> <fstream>
  <functional> <limits> <map> <memory> <mutex> <optional> <set> <sstream>
  <string> <string_view> <thread> <unordered_map> <utility> <variant> <vector>)
# The platform headers below the kit that nearly every screen and model
# includes. Only targets that may use platform/ui get them.
set(QV_PCH_UI
  "${PROJECT_SOURCE_DIR}/platform/base/Value.h"
  "${PROJECT_SOURCE_DIR}/platform/base/Format.h"
  "${PROJECT_SOURCE_DIR}/platform/base/Guard.h"
  "${PROJECT_SOURCE_DIR}/platform/runloop/RunLoop.h"
  "${PROJECT_SOURCE_DIR}/platform/foundation/NotificationCenter.h"
  "${PROJECT_SOURCE_DIR}/platform/ui/views/View.h"
  "${PROJECT_SOURCE_DIR}/platform/ui/views/Label.h"
  "${PROJECT_SOURCE_DIR}/platform/ui/views/Button.h"
  "${PROJECT_SOURCE_DIR}/platform/ui/views/ImageView.h"
  "${PROJECT_SOURCE_DIR}/platform/ui/controllers/ViewController.h")
set(QV_PCH_TEST <gtest/gtest.h> <gmock/gmock.h>)

# The host of header set KIND (std, ui, std_test, ui_test): an object
# library of one empty file that compiles the set with the flags every
# target has. Made on first use, when GoogleTest has been found.
function(qv_pch_host kind out)
  set(host qv_pch_${kind})
  set(${out} ${host} PARENT_SCOPE)
  if(TARGET ${host})
    return()
  endif()
  set(source "${PROJECT_BINARY_DIR}/qv_pch/${kind}.cpp")
  if(NOT EXISTS "${source}")
    file(WRITE "${source}" "// Host of the precompiled header set ${kind}.\n")
  endif()
  add_library(${host} OBJECT "${source}")
  target_include_directories(${host} PRIVATE "${PROJECT_SOURCE_DIR}")
  if(kind MATCHES "_test$")
    qv_compile_options(${host} TESTS)
  else()
    qv_compile_options(${host})
  endif()
  set(headers ${QV_PCH_STD})
  if(kind MATCHES "^ui")
    list(APPEND headers ${QV_PCH_UI})
  endif()
  if(kind MATCHES "_test$")
    list(APPEND headers ${QV_PCH_TEST})
    target_link_libraries(${host} PRIVATE GTest::gtest GTest::gmock)
  endif()
  target_precompile_headers(${host} PRIVATE ${headers})
endfunction()

# Unity batches and the precompiled header set for TARGET. Targets in app/
# and those that use platform/ui get the platform headers too; test programs
# get GoogleTest's.
function(qv_speed_up target)
  cmake_parse_arguments(ARG "TESTS" "" "DEPENDS;NO_UNITY" ${ARGN})
  if(QV_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QV_UNITY_BATCH_SIZE})
    foreach(file IN LISTS ARG_NO_UNITY)
      if(NOT EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
        message(FATAL_ERROR "${target}: NO_UNITY names ${file}, which is not in ${CMAKE_CURRENT_SOURCE_DIR}")
      endif()
      set_source_files_properties("${CMAKE_CURRENT_SOURCE_DIR}/${file}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()
    # GCC warns when a class uses a type from an anonymous namespace outside
    # the main file; in a batch every file but the first is outside it.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  if(NOT QV_PCH)
    return()
  endif()
  set(kind std)
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  if(folder MATCHES "^app(/|$)" OR "platform_ui" IN_LIST ARG_DEPENDS)
    set(kind ui)
  endif()
  if(ARG_TESTS)
    string(APPEND kind _test)
  endif()
  qv_pch_host(${kind} host)
  target_precompile_headers(${target} REUSE_FROM ${host})
endfunction()

# The .cpp files under DIR at any depth, as full paths, leaving out the
# subfolders of DIR named in EXCLUDE_FOLDERS and every subfolder with a
# CMakeLists.txt of its own (a library of its own, such as app/account/client).
# Paths are matched relative to DIR, so the folders above the checkout never
# count.
function(qv_glob_sources out dir)
  cmake_parse_arguments(ARG "" "" "EXCLUDE_FOLDERS" ${ARGN})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE "${dir}" "${dir}/*.cpp")
  file(GLOB_RECURSE nested CONFIGURE_DEPENDS RELATIVE "${dir}" "${dir}/*/CMakeLists.txt")
  foreach(listfile IN LISTS nested)
    get_filename_component(folder "${listfile}" DIRECTORY)
    list(APPEND ARG_EXCLUDE_FOLDERS "${folder}")
  endforeach()
  foreach(folder IN LISTS ARG_EXCLUDE_FOLDERS)
    list(FILTER found EXCLUDE REGEX "^${folder}/")
  endforeach()
  list(SORT found)
  list(TRANSFORM found PREPEND "${dir}/")
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(qv_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;NO_UNITY" ${ARGN})
  qv_glob_sources(sources "${CMAKE_CURRENT_SOURCE_DIR}" EXCLUDE_FOLDERS tests tools)
  if(NOT sources)
    # A layer of headers only, so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
    return()
  endif()
  if(QV_SHARED_LIBS)
    add_library(${name} SHARED ${sources})
  else()
    add_library(${name} STATIC ${sources})
  endif()
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  qv_compile_options(${name})
  qv_speed_up(${name} DEPENDS ${ARG_DEPENDS} NO_UNITY ${ARG_NO_UNITY})
endfunction()

# A test program runs as one ctest entry per QV_TEST_FILES_PER_SHARD test
# files (at most QV_TEST_SHARDS), each a GoogleTest shard of the whole
# program: one process per shard instead of one per test case, while ctest
# still runs the shards of a large program side by side.
set(QV_TEST_FILES_PER_SHARD 4 CACHE STRING "Test files per ctest shard of a test program")
set(QV_TEST_SHARDS 8 CACHE STRING "Most ctest shards of one test program")

function(qv_tests name)
  if(NOT QV_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPENDS;NO_UNITY" ${ARGN})
  qv_glob_sources(sources "${CMAKE_CURRENT_SOURCE_DIR}/tests")
  if(NOT sources)
    return()
  endif()
  # Every test program carries the leak checker's suppressions for the
  # process-wide caches of fontconfig and pango.
  add_executable(${name} ${sources} "${PROJECT_SOURCE_DIR}/cmake/leak_suppressions.cpp")
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock)
  qv_compile_options(${name} TESTS)
  qv_speed_up(${name} TESTS DEPENDS ${ARG_DEPENDS} NO_UNITY ${ARG_NO_UNITY})
  qv_add_test_shards(${name} ${sources})
endfunction()

# Registers program NAME with ctest, sharded by its number of test files.
# Each entry starts in the folder's build directory; tests that need files
# make their own temporary folders. A failing case is named in the program's
# own summary, which --output-on-failure shows.
function(qv_add_test_shards name)
  # A shard's time limit only guards against a program that hangs; under
  # the thread check every test runs several times slower, and so may it.
  if(QV_TSAN)
    set(timeout 1800)
  else()
    set(timeout 600)
  endif()
  list(LENGTH ARGN files)
  math(EXPR shards "(${files} + ${QV_TEST_FILES_PER_SHARD} - 1) / ${QV_TEST_FILES_PER_SHARD}")
  if(shards GREATER QV_TEST_SHARDS)
    set(shards ${QV_TEST_SHARDS})
  endif()
  if(shards LESS_EQUAL 1)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout} COST ${files})
    return()
  endif()
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    set(test "${name}.shard${number}of${shards}")
    add_test(NAME ${test} COMMAND ${name})
    set_tests_properties(${test} PROPERTIES TIMEOUT ${timeout} COST ${QV_TEST_FILES_PER_SHARD}
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()

#   qv_bench(NAME SOURCES ... DEPENDS ...)  one benchmark program bench_NAME;
#   it prints its figures and ends with "bench NAME VALUE TARGET" lines.
function(qv_bench name)
  if(NOT QV_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(bench_${name} ${ARG_SOURCES})
  target_link_libraries(bench_${name} PRIVATE ${ARG_DEPENDS} benchmark::benchmark)
  qv_compile_options(bench_${name})
endfunction()
