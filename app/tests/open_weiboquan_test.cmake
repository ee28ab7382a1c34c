# Runs `quvimarsk --snapshot --open weiboquan` through the run script (the
# local backend first) in a fresh application folder, and checks that the
# home module "weiboquan" reached the weibo circle and that its list page
# reported its post types (the title "微博圈" on the type button).
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/root")
set(ENV{QV_APP_ROOT} "${OUT}/root")
execute_process(COMMAND "${RUN_APP}" "${BUILD}" --snapshot "${OUT}/screen.png" --open weiboquan --dump --timeout 30
                RESULT_VARIABLE result OUTPUT_VARIABLE dump ERROR_VARIABLE messages)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "quvimarsk --snapshot --open weiboquan failed (${result}): ${messages}")
endif()
if(dump MATCHES "not built yet" OR NOT dump MATCHES "UIWebView" OR NOT dump MATCHES "typeButton[^\n]*微博圈")
  message(FATAL_ERROR "the screen shows no weibo circle list:\n${dump}")
endif()
