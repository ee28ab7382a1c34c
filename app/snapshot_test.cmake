# Runs `quvimarsk --snapshot` through the run script, which starts the local
# backend first and sends every host to it (so no launch request leaves the
# machine), in a fresh application folder, and checks that it wrote a PNG of
# the default screen (320x568 points at scale 2).
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/root")
set(ENV{QV_APP_ROOT} "${OUT}/root")
execute_process(COMMAND "${RUN_APP}" "${BUILD}" --snapshot "${OUT}/screen.png" --dump --timeout 30
                RESULT_VARIABLE result OUTPUT_VARIABLE dump ERROR_VARIABLE messages)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "quvimarsk --snapshot failed (${result}): ${messages}")
endif()
if(NOT messages MATCHES "wrote .*screen.png \\(640x1136 pixels\\)")
  message(FATAL_ERROR "unexpected report: ${messages}")
endif()
file(READ "${OUT}/screen.png" signature LIMIT 8 HEX)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "not a PNG: ${signature}")
endif()
if(NOT dump MATCHES "QVHomePageViewController|homeTable")
  message(FATAL_ERROR "the screen shows no home page:\n${dump}")
endif()
