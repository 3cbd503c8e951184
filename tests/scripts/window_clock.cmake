# The window plays on the machine's clock, not on the scenario runner's settable one: a short
# window run of house 1 leaves its "House Mode Level Started" event stamped with the real time
# (UTC, to the minute), where `housebreak sim` would stamp 2026-01-01T09:00.
#   cmake -DEXE=path/to/housebreak -DWORK=scratch/dir -P window_clock.cmake
find_program(XVFB_RUN xvfb-run)
if(NOT XVFB_RUN)
  message("skipped: xvfb-run is not installed (apt-get install xvfb xauth)")
  return()
endif()
set(data "${WORK}/window-clock")
file(REMOVE_RECURSE "${data}")
string(TIMESTAMP before "%Y-%m-%dT%H:%M" UTC)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2 ASAN_OPTIONS=detect_leaks=0
          "${XVFB_RUN}" -a -s "-screen 0 1280x720x24"
          "${EXE}" --scene 1 --data-dir "${data}" --screenshot "${data}/shot.png" --after 0.2
  RESULT_VARIABLE window_status OUTPUT_VARIABLE window_out ERROR_VARIABLE window_err)
string(TIMESTAMP after "%Y-%m-%dT%H:%M" UTC)
if(NOT window_status EQUAL 0)
  message(FATAL_ERROR "the window run failed (${window_status}): ${window_out}${window_err}")
endif()
execute_process(COMMAND "${EXE}" events --data-dir "${data}" RESULT_VARIABLE events_status OUTPUT_VARIABLE events)
if(NOT events_status EQUAL 0 OR NOT events MATCHES "House Mode Level Started  1")
  message(FATAL_ERROR "no start event in the window run's log: ${events}")
endif()
string(SUBSTRING "${events}" 0 16 stamp)
if(NOT stamp STREQUAL before AND NOT stamp STREQUAL after)
  message(FATAL_ERROR "the start event is stamped ${stamp}, not the real time (${before} .. ${after})")
endif()
message("ok: stamped ${stamp}")
