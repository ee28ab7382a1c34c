# Helpers that give every layer the same shape:
#   qv_library(NAME DEPENDS ...)   one static library from the folder's *.cpp
#                                  (tests/ and tools excluded), include root =
#                                  the repository root
#   qv_tests(NAME DEPENDS ...)     one GoogleTest executable from tests/*.cpp,
#                                  each test registered with ctest

set(QV_WARNINGS -Wall -Wextra -Wno-unused-parameter)
# GCC 12 reports std::string concatenation in optimised builds as an
# overlapping memcpy (-Wrestrict), and a moved-from std::variant alternative
# as "maybe uninitialized" depending on what it happened to inline: both
# known false positives of that release.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND QV_WARNINGS -Wno-restrict -Wno-maybe-uninitialized)
endif()

function(qv_compile_options target)
  target_compile_options(${target} PRIVATE ${QV_WARNINGS})
  if(QV_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(QV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

function(qv_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/*/*.cpp")
  list(FILTER sources EXCLUDE REGEX "/tests/")
  list(FILTER sources EXCLUDE REGEX "/tools/")
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  if(NOT sources)
    # A layer of headers only, so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  qv_compile_options(${name})
endfunction()

function(qv_tests name)
  if(NOT QV_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp")
  if(NOT sources)
    return()
  endif()
  # Every test program carries the leak checker's suppressions for the
  # process-wide caches of fontconfig and pango.
  add_executable(${name} ${sources} "${PROJECT_SOURCE_DIR}/cmake/leak_suppressions.cpp")
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock)
  qv_compile_options(${name})
  # Every test starts in the repository root's build folder with a clean
  # environment; tests that need files make their own temporary folders.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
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
