# Checks the build helpers end to end: a small project that uses
# QvTargets.cmake is copied into a folder named "tests" (as a checkout under
# such a folder would be), configured, built and tested. Its library keeps
# sources two folders deep and its own tests/ and tools/ folders, and one
# file that clashes with another in a unity batch and so opts out; its test
# program has a file in a subfolder of tests/.
#   cmake -DQV_SOURCE=<repository> -DWORK=<scratch folder> -P targets_test.cmake
cmake_minimum_required(VERSION 3.25)

set(checkout "${WORK}/tests/checkout")
set(build "${WORK}/build")
file(REMOVE_RECURSE "${WORK}")
file(COPY "${CMAKE_CURRENT_LIST_DIR}/targets_fixture/" DESTINATION "${checkout}")
file(COPY "${QV_SOURCE}/cmake/QvTargets.cmake" "${QV_SOURCE}/cmake/leak_suppressions.cpp" DESTINATION "${checkout}/cmake")

function(run step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${step} failed (${result}):\n${out}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

run(configure ${CMAKE_COMMAND} -S "${checkout}" -B "${build}" -G Ninja -DQV_PCH=OFF)
file(STRINGS "${build}/sources.txt" listed)
set(expected
  "lib: lib/Top.cpp, lib/deep/er/Deep.cpp"
  "lib_tests: lib/tests/sub/nested_test.cpp, lib/tests/top_test.cpp")
if(NOT listed STREQUAL expected)
  message(FATAL_ERROR "sources:\n  ${listed}\nexpected:\n  ${expected}")
endif()

run(build ${CMAKE_COMMAND} --build "${build}")
# Unity batches are on by default; the file marked NO_UNITY compiles alone.
if(NOT EXISTS "${build}/lib/CMakeFiles/lib.dir/Unity/unity_0_cxx.cxx")
  message(FATAL_ERROR "the library was not built in unity batches")
endif()
file(READ "${build}/lib/CMakeFiles/lib.dir/Unity/unity_0_cxx.cxx" batch)
if(batch MATCHES "Deep.cpp")
  message(FATAL_ERROR "the NO_UNITY file is in a unity batch:\n${batch}")
endif()
run(test ${CMAKE_CTEST_COMMAND} --test-dir "${build}" --output-on-failure)
if(NOT output MATCHES "100% tests passed")
  message(FATAL_ERROR "unexpected ctest report:\n${output}")
endif()
run(cases "${build}/lib/lib_tests")
foreach(name IN ITEMS "TopTest.TheLibraryAddsTheDeepFilesPart" "NestedTest.AFileInASubfolderOfTestsIsBuilt")
  if(NOT output MATCHES "\\[       OK \\] ${name}")
    message(FATAL_ERROR "${name} did not run:\n${output}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
