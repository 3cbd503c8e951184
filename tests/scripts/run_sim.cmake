# Runs one scenario script as a CTest test: `${EXE} sim --script ${SCRIPT}` from the source
# tree, plus the options written on the script's leading "#!" lines, e.g.
#   #! --content tests/data/sim --scene 0
# Paths there are relative to the source tree. A script meant to fail says so:
#   #! expect-fail
# and then passes only when the run exits 1 with failed expectations and no command that
# could not run, so it fails for the reason it was written for, not for a typo or a crash.
# A plain script passes when the run exits 0.
cmake_minimum_required(VERSION 3.25)

if(NOT EXE OR NOT SCRIPT)
  message(FATAL_ERROR "run_sim.cmake needs -DEXE=<housebreak> -DSCRIPT=<file.sim>")
endif()
get_filename_component(source_root "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)

set(options)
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
  elseif(NOT words STREQUAL "")
    separate_arguments(parsed UNIX_COMMAND "${words}")
    list(APPEND options ${parsed})
  endif()
endforeach()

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
