# SPDX-License-Identifier: GPL-3.0-or-later
# quovel without a display it can reach: a message and exit status 1, never Qt's abort.
# cmake -DQUOVEL=<program> -P this file. Display :149 must have no server.
cmake_minimum_required(VERSION 3.25)
if(EXISTS /tmp/.X11-unix/X149)
  message(STATUS "skipped: a server listens on :149")
  return()
endif()

# Each entry: the arguments of env(1) for one start, separated by commas. env runs the program
# in its place, so an abort shows as such rather than as a failed status.
set(starts
  "-u,WAYLAND_DISPLAY,-u,QT_QPA_PLATFORM,DISPLAY=:149"
  "-u,WAYLAND_DISPLAY,QT_QPA_PLATFORM=xcb,DISPLAY=:149"
  "-u,DISPLAY,QT_QPA_PLATFORM=wayland,WAYLAND_DISPLAY=quovel-test-none"
  "-u,DISPLAY,-u,WAYLAND_DISPLAY,-u,QT_QPA_PLATFORM")
foreach(start IN LISTS starts)
  string(REPLACE "," ";" env "${start}")
  execute_process(COMMAND env ${env} "${QUOVEL}"
                  RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_QUIET TIMEOUT 20)
  if(NOT status EQUAL 1 OR NOT err MATCHES "quovel: (cannot reach the display|no display found)"
     OR err MATCHES "Reinstalling")
    message(SEND_ERROR "${start}: exit status ${status}\n${err}")
  endif()
endforeach()
