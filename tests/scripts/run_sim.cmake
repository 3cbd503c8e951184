# Runs one scenario script as a CTest test: `${EXE} sim --script ${SCRIPT}` from the source
# tree, plus the options written on the script's leading "#!" lines, e.g.
#   #! --content tests/data/sim --scene 0
# Paths there are relative to the source tree. A script meant to fail says so:
#   #! expect-fail
# and then passes only when the run exits 1 with failed expectations and no command that
# could not run, so it fails for the reason it was written for, not for a typo or a crash.
# A plain script passes when the run exits 0.
# A script that checks what outlives the process names the script to run after it:
#   #! then tests/scripts/after/NAME.sim
# Both then run on one fresh data folder, each in a process of its own, and both must pass.
cmake_minimum_required(VERSION 3.25)

if(NOT EXE OR NOT SCRIPT)
  message(FATAL_ERROR "run_sim.cmake needs -DEXE=<housebreak> -DSCRIPT=<file.sim>")
endif()
get_filename_component(source_root "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)

set(options)
set(then_scripts)
set(expect_fail FALSE)
file(STRINGS "${SCRIPT}" lines)
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^#!")
    break()
  endif()
  string(REGEX REPLACE "^#!" "" words "${line}")
  string(STRIP "${words}" words)
  if(words STREQUAL "expect-fail")
    set(expect_fail TRUE)
  elseif(words MATCHES "^then ")
    string(REGEX REPLACE "^then +" "" then_script "${words}")
    list(APPEND then_scripts "${source_root}/${then_script}")
  elseif(NOT words STREQUAL "")
    separate_arguments(parsed UNIX_COMMAND "${words}")
    list(APPEND options ${parsed})
  endif()
endforeach()

if(then_scripts)
  get_filename_component(script_name "${SCRIPT}" NAME_WE)
  set(data_dir "${CMAKE_CURRENT_BINARY_DIR}/sim-data/${script_name}")
  file(REMOVE_RECURSE "${data_dir}")
  file(MAKE_DIRECTORY "${data_dir}")
  list(APPEND options --data-dir "${data_dir}")
endif()

execute_process(
  COMMAND "${EXE}" sim --script "${SCRIPT}" ${options}
  WORKING_DIRECTORY "${source_root}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE report
  ERROR_VARIABLE errors)
message("${report}")
if(NOT errors STREQUAL "")
  message("stderr:\n${errors}")
endif()

if(errors MATCHES "AddressSanitizer|runtime error:|LeakSanitizer")
  message(FATAL_ERROR "the run hit a sanitizer report")
endif()
if(expect_fail)
  if(NOT status STREQUAL "1")
    message(FATAL_ERROR "expected exit status 1 from a script meant to fail, got ${status}")
  endif()
  if(NOT report MATCHES "\nFAIL line [0-9]+" AND NOT report MATCHES "^FAIL line [0-9]+")
    message(FATAL_ERROR "a script meant to fail reported no failed expectation")
  endif()
  if(report MATCHES "error line [0-9]+")
    message(FATAL_ERROR "a script meant to fail stopped on a command that could not run")
  endif()
  if(NOT report MATCHES "[0-9]+ passed, [1-9][0-9]* failed")
    message(FATAL_ERROR "no summary with failures at the end of the report")
  endif()
elseif(NOT status STREQUAL "0")
  message(FATAL_ERROR "housebreak sim exited with ${status}")
endif()

foreach(next IN LISTS then_scripts)
  execute_process(
    COMMAND "${EXE}" sim --script "${next}" ${options}
    WORKING_DIRECTORY "${source_root}"
    RESULT_VARIABLE next_status
    OUTPUT_VARIABLE next_report
    ERROR_VARIABLE next_errors)
  message("then ${next}:\n${next_report}")
  if(next_errors MATCHES "AddressSanitizer|runtime error:|LeakSanitizer")
    message(FATAL_ERROR "the run after hit a sanitizer report:\n${next_errors}")
  endif()
  if(NOT next_status STREQUAL "0")
    message(FATAL_ERROR "housebreak sim exited with ${next_status} on ${next}\n${next_errors}")
  endif()
endforeach()
