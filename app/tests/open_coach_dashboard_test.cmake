# Runs `quvimarsk --snapshot --open bus_tickets_OrderDashboard_ViewController`
# through the run script (the local backend first) in a fresh application
# folder, and checks that the coach module came up on its search dashboard:
# the tab "在线订单" and the form's search button.
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/root")
set(ENV{QV_APP_ROOT} "${OUT}/root")
execute_process(COMMAND "${RUN_APP}" "${BUILD}" --snapshot "${OUT}/screen.png" --open
                        bus_tickets_OrderDashboard_ViewController --dump --timeout 30
                RESULT_VARIABLE result OUTPUT_VARIABLE dump ERROR_VARIABLE messages)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "quvimarsk --snapshot --open bus_tickets_OrderDashboard_ViewController failed (${result}): ${messages}")
endif()
if(NOT dump MATCHES "bus_tickets_TabBar" OR NOT dump MATCHES "在线订单" OR NOT dump MATCHES "btnSearch")
  message(FATAL_ERROR "the screen shows no coach dashboard:\n${dump}")
endif()
