# ---- Fuzz targets (tests/fuzz/fuzz_*.cpp, one LLVMFuzzerTestOneInput each).
# With HB_FUZZ (the `fuzz` preset: clang, libFuzzer, ASan, UBSan) each is a libFuzzer binary
# and a CTest `fuzz_NAME` runs it for a few seconds from its corpus. Without it each links a
# plain driver that feeds it every file of its corpus once, so in every build the corpora
# (tests/fuzz/corpus/NAME/, which keeps every input that ever crashed) are regression tests.
if(HB_FUZZ)
  enable_testing()
endif()
file(GLOB HB_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_*.cpp)
set(HB_FUZZ_SECONDS 4 CACHE STRING "Seconds each fuzz target runs under CTest in the fuzz preset")
add_custom_target(hb_fuzz_all)
foreach(source ${HB_FUZZ_SOURCES})
  get_filename_component(fuzz_file ${source} NAME_WE)
  string(REGEX REPLACE "^fuzz_" "" fuzz_name ${fuzz_file})
  set(corpus ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${fuzz_name})
  if(HB_FUZZ)
    add_executable(${fuzz_file} ${source})
    target_link_options(${fuzz_file} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${fuzz_file} ${source} ${CMAKE_SOURCE_DIR}/tests/fuzz/replay_main.cpp)
  endif()
  target_link_libraries(${fuzz_file} PRIVATE hb_app hb_warnings)
  target_compile_definitions(${fuzz_file} PRIVATE HB_FUZZ_CONTENT_DIR="${HB_CONTENT_DIR}")
  add_dependencies(hb_fuzz_all ${fuzz_file})
  if(HB_FUZZ)
    add_test(NAME fuzz_${fuzz_name} COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:${fuzz_file}>
      -DCORPUS=${corpus} -DWORK=${CMAKE_BINARY_DIR}/fuzz-work/${fuzz_name} -DSECONDS=${HB_FUZZ_SECONDS}
      -P ${CMAKE_SOURCE_DIR}/tests/fuzz/run_fuzz.cmake)
    set_tests_properties(fuzz_${fuzz_name} PROPERTIES TIMEOUT 120 ENVIRONMENT "${HB_TEST_ENVIRONMENT}")
  elseif(HB_BUILD_TESTS)
    add_test(NAME fuzz_replay_${fuzz_name} COMMAND ${fuzz_file} ${corpus})
    set_tests_properties(fuzz_replay_${fuzz_name} PROPERTIES TIMEOUT 120 ENVIRONMENT "${HB_TEST_ENVIRONMENT}")
  endif()
endforeach()

# The floor-plan reader is Python: its harness mutates the committed plans and overlays at
# random and checks that every fault is a PlanError naming a line. Short here, long in
# scripts/soak.sh.
if((HB_BUILD_TESTS OR HB_FUZZ) AND Python3_Interpreter_FOUND)
  add_test(NAME fuzz_plan_reader
    COMMAND "${Python3_EXECUTABLE}" "${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_plan.py" --seconds 4
      --corpus "${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/plan"
    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}")
  set_tests_properties(fuzz_plan_reader PROPERTIES TIMEOUT 120)
endif()
