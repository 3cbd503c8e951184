# Runs one libFuzzer target for SECONDS from its committed corpus (read only: new inputs go
# to WORK/found, crashes to WORK/). Fails on any crash, leak, sanitizer report or timeout.
cmake_minimum_required(VERSION 3.25)
if(NOT EXE OR NOT CORPUS OR NOT WORK OR NOT SECONDS)
  message(FATAL_ERROR "run_fuzz.cmake needs -DEXE -DCORPUS -DWORK -DSECONDS")
endif()
file(MAKE_DIRECTORY "${WORK}/found")
execute_process(
  COMMAND "${EXE}" -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
    -artifact_prefix=${WORK}/ "${WORK}/found" "${CORPUS}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
string(REGEX MATCH "stat::number_of_executed_units: *[0-9]+" runs "${err}")
message("${runs}")
if(NOT status STREQUAL "0")
  message("${err}")
  message(FATAL_ERROR "the fuzz target failed (status ${status}); the input is under ${WORK}")
endif()
