# Runs `quvimarsk --snapshot --open bus_tickets_SubmitOrder_ViewController
# --with-bar --properties JSON` through the run script (the local backend
# first) in a fresh application folder and checks that the order form shows
# the trip and the passenger the JSON names; then that a JSON text that does
# not parse, and one that is not an object, are refused with exit status 2
# and a message naming --properties.
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/root")
set(ENV{QV_APP_ROOT} "${OUT}/root")
set(trip [=[{"bus": {"FIELDS1": "2024-03-01", "FIELDS2": "K1024", "FIELDS3": "08:30", "FIELDS4": "宁波北站", "FIELDS5": "杭州", "FIELDS10": "3", "FIELDS11": "DD01", "FIELDS14": "45.5"}, "destinationCode": "DD01", "passenger": {"name": "张三", "idcard": "21020219900101123X", "mobile": "13800000000"}}]=])
execute_process(COMMAND "${RUN_APP}" "${BUILD}" --snapshot "${OUT}/screen.png" --open
                        bus_tickets_SubmitOrder_ViewController --with-bar --properties "${trip}" --dump --timeout 30
                RESULT_VARIABLE result OUTPUT_VARIABLE dump ERROR_VARIABLE messages)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "quvimarsk --open bus_tickets_SubmitOrder_ViewController --properties failed (${result}): ${messages}")
endif()
if(NOT dump MATCHES "宁波北站-杭州" OR NOT dump MATCHES "张三" OR NOT dump MATCHES "21020219900101123X")
  message(FATAL_ERROR "the order form does not show the trip and passenger given:\n${dump}")
endif()

foreach(bad "{\"bus\": " "[1, 2]")
  execute_process(COMMAND "${BUILD}/app/quvimarsk" --snapshot "${OUT}/bad.png" --open
                          bus_tickets_SubmitOrder_ViewController --properties "${bad}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE ignored ERROR_VARIABLE messages)
  if(NOT result EQUAL 2 OR NOT messages MATCHES "--properties")
    message(FATAL_ERROR "--properties '${bad}' gave ${result}: ${messages}")
  endif()
endforeach()
