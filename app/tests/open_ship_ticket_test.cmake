# Runs `quvimarsk --snapshot --open shipTicket` through the run script (the
# local backend first) in a fresh application folder, and checks that the
# ship-ticket module came up: its tab bar with the three tabs.
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/root")
set(ENV{QV_APP_ROOT} "${OUT}/root")
execute_process(COMMAND "${RUN_APP}" "${BUILD}" --snapshot "${OUT}/screen.png" --open shipTicket --dump --timeout 30
                RESULT_VARIABLE result OUTPUT_VARIABLE dump ERROR_VARIABLE messages)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "quvimarsk --snapshot --open shipTicket failed (${result}): ${messages}")
endif()
if(NOT dump MATCHES "bus_tickets_TabBar" OR NOT dump MATCHES "在线订单" OR NOT dump MATCHES "我的订单"
   OR NOT dump MATCHES "购票须知")
  message(FATAL_ERROR "the screen shows no ship-ticket module:\n${dump}")
endif()
