# Runs `quvimarsk --snapshot --open huodong` through the run script (the
# local backend first) in a fresh application folder, and checks that the
# home module "huodong" reached the subjects screen and that it listed the
# backend's subjects.
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/root")
set(ENV{QV_APP_ROOT} "${OUT}/root")
execute_process(COMMAND "${RUN_APP}" "${BUILD}" --snapshot "${OUT}/screen.png" --open huodong --dump --timeout 30
                RESULT_VARIABLE result OUTPUT_VARIABLE dump ERROR_VARIABLE messages)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "quvimarsk --snapshot --open huodong failed (${result}): ${messages}")
endif()
if(NOT dump MATCHES "NewsListView \"subjectList\"" OR NOT dump MATCHES "SubjectView" OR NOT dump MATCHES "城市更新三年行动")
  message(FATAL_ERROR "the screen shows no list of subjects:\n${dump}")
endif()
