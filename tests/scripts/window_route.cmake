# The measured route (--measure-route) in a real window under Xvfb: a short walk in house 1
# plays as its script says, prints the figures (mean, 5th percentile, worst, the slowest
# second) and leaves the player's save alone; a route with a failing line prints no figures,
# names the line and exits 1.
#   cmake -DEXE=path/to/housebreak -DSOURCE=source/dir -DWORK=scratch/dir -P window_route.cmake
find_program(XVFB_RUN xvfb-run)
if(NOT XVFB_RUN)
  message("skipped: xvfb-run is not installed (apt-get install xvfb xauth)")
  return()
endif()
set(home "${WORK}/window-route")
file(REMOVE_RECURSE "${home}")
file(MAKE_DIRECTORY "${home}")

function(run_route script)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2 ASAN_OPTIONS=detect_leaks=0
            XDG_DATA_HOME=${home} "${XVFB_RUN}" -a -s "-screen 0 1280x720x24"
            "${EXE}" --scene 1 --measure-route "${SOURCE}/tests/data/window/${script}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(status "${status}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

run_route(route_house01.sim)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the route failed (${status}): ${out}${err}")
endif()
if(NOT out MATCHES "ok line 9: expect field Player Game_controller Object_toPick Valuables/PowerDrill")
  message(FATAL_ERROR "the walk to the drill did not play as headless: ${out}")
endif()
if(NOT out MATCHES "\nmeasured [0-9.]+ s at 1280x720: [0-9]+ frames, [0-9.]+ fps, frame time [0-9.]+ ms mean, [0-9.]+ ms 95th percentile \\([0-9.]+ fps 5th percentile\\), [0-9.]+ ms worst")
  message(FATAL_ERROR "no measured line with the percentile: ${out}")
endif()
if(NOT out MATCHES "\nslowest [0-9]+ frames: [0-9.]+ fps, from [0-9.]+ s of play, camera at \\(")
  message(FATAL_ERROR "no slowest-stretch line: ${out}")
endif()
if(EXISTS "${home}/housebreak")
  message(FATAL_ERROR "the route wrote the player's save folder ${home}/housebreak")
endif()

run_route(route_fails.sim)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "a failing route exited ${status}, not 1: ${out}${err}")
endif()
if(NOT err MATCHES "route_fails.sim\": line 4 failed" OR out MATCHES "measured")
  message(FATAL_ERROR "a failing route did not name its line, or printed figures: ${out}${err}")
endif()
message("ok: ${out}")
