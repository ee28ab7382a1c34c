# Runs `quvimarsk --snapshot --open plus` through the run script (the local
# backend first) in a fresh application folder, and checks that the home
# module "plus" reached the public utilities' screen with its notices from
# the backend.
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/root")
set(ENV{QV_APP_ROOT} "${OUT}/root")
execute_process(COMMAND "${RUN_APP}" "${BUILD}" --snapshot "${OUT}/screen.png" --open plus --dump --timeout 30
                RESULT_VARIABLE result OUTPUT_VARIABLE dump ERROR_VARIABLE messages)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "quvimarsk --snapshot --open plus failed (${result}): ${messages}")
endif()
if(NOT dump MATCHES "text=\"公共事业\"" OR NOT dump MATCHES "UITableView \"notices\"[^\n]*visibleRows=[1-9]")
  message(FATAL_ERROR "the screen shows no public utilities with notices:\n${dump}")
endif()
