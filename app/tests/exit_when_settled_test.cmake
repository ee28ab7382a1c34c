# `quvimarsk --exit-when-settled` (what the start-up benchmark starts)
# through the run script, which starts the local backend first, in a fresh
# application folder: it prints "settled", exits with status 0 and writes no
# screen, even without a display.
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/root")
set(ENV{QV_APP_ROOT} "${OUT}/root")
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
execute_process(COMMAND "${RUN_APP}" "${BUILD}" --exit-when-settled --timeout 30
                RESULT_VARIABLE result OUTPUT_VARIABLE printed ERROR_VARIABLE messages)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "quvimarsk --exit-when-settled failed (${result}):\n${printed}\n${messages}")
endif()
if(NOT printed MATCHES "\nsettled\n")
  message(FATAL_ERROR "quvimarsk --exit-when-settled did not say it settled:\n${printed}\n${messages}")
endif()
if(printed MATCHES "screen written")
  message(FATAL_ERROR "the run script took a snapshot instead:\n${printed}")
endif()
