# Runs `quvimarsk --snapshot --open weather` through the run script (the
# local backend first) in a fresh application folder, and checks that the
# home module "weather" reached the weather screen and that it laid out its
# city pages from the backend's weather reply.
#
# Then again in a folder where the signed-out user follows four cities (the
# weather city store as the weather screens keep it): the screen opened
# this way shows a page for each of them after the located city's, five in
# all, as it does when the home page's weather tile opens it.
function(open_weather root)
  set(ENV{QV_APP_ROOT} "${root}")
  execute_process(COMMAND "${RUN_APP}" "${BUILD}" --snapshot "${root}/screen.png" --open weather --dump --timeout 30
                  RESULT_VARIABLE result OUTPUT_VARIABLE dump ERROR_VARIABLE messages)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "quvimarsk --snapshot --open weather failed (${result}): ${messages}")
  endif()
  set(dump "${dump}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/root")
open_weather("${OUT}/root")
if(NOT dump MATCHES "WeatherContentView" OR NOT dump MATCHES "WeatherAQIView")
  message(FATAL_ERROR "the screen shows no weather city page:\n${dump}")
endif()

# Four followed cities of the backend's catalogue, none of them the located
# city (宁波), stored as the weather city search stores them.
file(MAKE_DIRECTORY "${OUT}/stored/Documents")
execute_process(
  COMMAND "${PYTHON}" -c [=[
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE IF NOT EXISTS WEATHERUSERSTORE(PID INTEGER PRIMARY KEY AUTOINCREMENT,"
           "F_userId TEXT,F_cityname TEXT,F_cityid TEXT)")
for name, code in [("杭州", "101210101"), ("上海", "101020100"), ("北京", "101010100"), ("广州", "101280101")]:
    db.execute("INSERT INTO WEATHERUSERSTORE(F_userId,F_cityname,F_cityid) VALUES(?,?,?)", ("未登录", name, code))
db.commit()
]=] "${OUT}/stored/Documents/WeatherUserStore.db"
  RESULT_VARIABLE seeded ERROR_VARIABLE why)
if(NOT seeded EQUAL 0)
  message(FATAL_ERROR "could not store the four followed cities: ${why}")
endif()
open_weather("${OUT}/stored")
string(REGEX MATCHALL "WeatherContentView frame" pages "${dump}")
list(LENGTH pages count)
if(NOT count EQUAL 5 OR NOT dump MATCHES "contentSize={1600, 504}")
  message(FATAL_ERROR "--open weather shows ${count} city pages, not the located city and the four followed:\n${dump}")
endif()
