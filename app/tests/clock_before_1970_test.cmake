# The application with its clocks set to 1969-12-31 23:59:00 and 23:59:50
# (the monotonic clocks too, as a time-faking tool sets them, so they read
# below zero) settles as it does on any other day: no transfer waits for a
# deadline of libcurl's that comes a minute late.
foreach(start -60 -10)
  file(REMOVE_RECURSE "${OUT}")
  file(MAKE_DIRECTORY "${OUT}/root")
  set(ENV{QV_APP_ROOT} "${OUT}/root")
  set(ENV{QV_SHIFTED_NOW} "${start}")
  set(ENV{LD_PRELOAD} "${SHIFT}")
  # The clocks' library comes before the sanitizer's runtime.
  set(ENV{ASAN_OPTIONS} "verify_asan_link_order=0:detect_leaks=0")
  unset(ENV{DISPLAY})
  unset(ENV{WAYLAND_DISPLAY})
  execute_process(COMMAND "${RUN_APP}" "${BUILD}" --exit-when-settled --timeout 40
                  RESULT_VARIABLE result OUTPUT_VARIABLE printed ERROR_VARIABLE messages)
  if(NOT result EQUAL 0 OR NOT printed MATCHES "\nsettled\n")
    message(FATAL_ERROR "the start at ${start} s did not settle (${result}):\n${printed}\n${messages}")
  endif()
  if(messages MATCHES "still busy")
    message(FATAL_ERROR "the start at ${start} s stayed busy:\n${messages}")
  endif()
endforeach()
