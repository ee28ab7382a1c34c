# Runs `quvimarsk --snapshot --open dianbo` through the run script (the
# local backend first) in a fresh application folder, and checks that the
# home module "dianbo" reached the on-demand channels and that they listed
# the channels of the backend's on-demand host.
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/root")
set(ENV{QV_APP_ROOT} "${OUT}/root")
execute_process(COMMAND "${RUN_APP}" "${BUILD}" --snapshot "${OUT}/screen.png" --open dianbo --dump --timeout 30
                RESULT_VARIABLE result OUTPUT_VARIABLE dump ERROR_VARIABLE messages)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "quvimarsk --snapshot --open dianbo failed (${result}): ${messages}")
endif()
if(NOT dump MATCHES "UITableView \"channels\"" OR NOT dump MATCHES "交通广播")
  message(FATAL_ERROR "the screen shows no on-demand channels:\n${dump}")
endif()
