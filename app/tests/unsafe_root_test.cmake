# With HOME unset the application's folder falls back under $TMPDIR: a
# $TMPDIR that every user may write into is refused with a message naming
# the folder and exit status 3, and nothing is made in it.
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/open")
execute_process(COMMAND chmod 0777 "${OUT}/open" RESULT_VARIABLE chmodded)
if(NOT chmodded EQUAL 0)
  message(FATAL_ERROR "could not open the folder to everyone")
endif()
unset(ENV{HOME})
unset(ENV{XDG_DATA_HOME})
unset(ENV{QV_APP_ROOT})
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
set(ENV{TMPDIR} "${OUT}/open")
execute_process(COMMAND "${APP}" --exit-when-settled --timeout 5
                RESULT_VARIABLE result OUTPUT_VARIABLE printed ERROR_VARIABLE messages)
if(NOT result EQUAL 3)
  message(FATAL_ERROR "quvimarsk ran in a folder everyone may write (status ${result}):\n${printed}\n${messages}")
endif()
if(NOT messages MATCHES "refusing the application folder ${OUT}/open/.local/share/QuviMarsk" OR
   NOT messages MATCHES "can be written by other users")
  message(FATAL_ERROR "the refusal does not say which folder and why:\n${messages}")
endif()
if(EXISTS "${OUT}/open/.local")
  message(FATAL_ERROR "the refused folder was used")
endif()
