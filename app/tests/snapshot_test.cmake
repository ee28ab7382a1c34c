# Runs `quvimarsk --snapshot` through the run script, which starts the local
# backend first and sends every host to it (so no launch request leaves the
# machine), and checks that it wrote a PNG of the default screen (320x568
# points at scale 2). The first run, in a fresh application folder, shows
# the first-run guide over the start-up advert; the second, in the same
# folder, waits past the advert's show time and shows the home page.
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/root")
set(ENV{QV_APP_ROOT} "${OUT}/root")

function(take_snapshot name expected_view)
  execute_process(COMMAND "${RUN_APP}" "${BUILD}" --snapshot "${OUT}/${name}.png" --dump --timeout 30 ${ARGN}
                  RESULT_VARIABLE result OUTPUT_VARIABLE dump ERROR_VARIABLE messages)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "quvimarsk --snapshot failed (${result}): ${messages}")
  endif()
  if(NOT messages MATCHES "wrote .*${name}.png \\(640x1136 pixels\\)")
    message(FATAL_ERROR "unexpected report: ${messages}")
  endif()
  file(READ "${OUT}/${name}.png" signature LIMIT 8 HEX)
  if(NOT signature STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "not a PNG: ${signature}")
  endif()
  if(NOT dump MATCHES "${expected_view}")
    message(FATAL_ERROR "the ${name} screen shows no ${expected_view}:\n${dump}")
  endif()
endfunction()

take_snapshot(first "BeginnerView")
take_snapshot(second "homeTable" --wait 4)
