# The `make run` path on a machine without a display: scripts/run-app starts
# the local backend and the application, which writes its settled screen to
# <build>/screen.png and exits. Checks what the script prints (the backend's
# address, the screen's path) and the PNG at that path (320x568 points at the
# snapshot's default scale 2).
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/root" "${OUT}/build")
# A build folder of its own, so the screen lands in the test's folder.
file(CREATE_LINK "${BUILD}/app" "${OUT}/build/app" SYMBOLIC)
file(CREATE_LINK "${BUILD}/backend" "${OUT}/build/backend" SYMBOLIC)
set(ENV{QV_APP_ROOT} "${OUT}/root")
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
execute_process(COMMAND "${RUN_APP}" "${OUT}/build" --timeout 30
                RESULT_VARIABLE result OUTPUT_VARIABLE printed ERROR_VARIABLE messages)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "run-app failed (${result}):\n${printed}\n${messages}")
endif()
if(NOT printed MATCHES "local backend at http://127\\.0\\.0\\.1:[1-9][0-9]*")
  message(FATAL_ERROR "run-app did not print the backend's address:\n${printed}")
endif()
if(NOT printed MATCHES "screen written to ([^\n]*screen\\.png)")
  message(FATAL_ERROR "run-app did not print where the screen went:\n${printed}")
endif()
set(screen "${CMAKE_MATCH_1}")
if(NOT screen STREQUAL "${OUT}/build/screen.png")
  message(FATAL_ERROR "the screen went to ${screen}, not into the build folder")
endif()
file(READ "${screen}" header LIMIT 24 HEX)
string(SUBSTRING "${header}" 0 16 signature)
string(SUBSTRING "${header}" 32 16 size)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "${screen} is not a PNG: ${signature}")
endif()
if(NOT size STREQUAL "0000028000000470")
  message(FATAL_ERROR "${screen} is not 640x1136 pixels: ${size}")
endif()
