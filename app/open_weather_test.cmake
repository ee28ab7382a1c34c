# Runs `quvimarsk --snapshot --open weather` through the run script (the
# local backend first) in a fresh application folder, and checks that the
# home module "weather" reached the weather screen and that it laid out its
# city pages from the backend's weather reply.
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/root")
set(ENV{QV_APP_ROOT} "${OUT}/root")
execute_process(COMMAND "${RUN_APP}" "${BUILD}" --snapshot "${OUT}/screen.png" --open weather --dump --timeout 30
                RESULT_VARIABLE result OUTPUT_VARIABLE dump ERROR_VARIABLE messages)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "quvimarsk --snapshot --open weather failed (${result}): ${messages}")
endif()
if(NOT dump MATCHES "WeatherContentView" OR NOT dump MATCHES "WeatherAQIView")
  message(FATAL_ERROR "the screen shows no weather city page:\n${dump}")
endif()
