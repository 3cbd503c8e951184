# Where the build tree keeps what the game and the tests read (content, the made sounds and
# pictures, the test data, the built game), as generated headers rather than compile
# definitions. A definition that holds an absolute path is part of every compile's command
# line, so two checkouts in different folders could never share a compile through ccache; a
# header reaches only the few files that include it. Include after sounds.cmake and
# materials.cmake (they set the folders).
#   hb_build_paths.h  HB_CONTENT_DIR, HB_SOUNDS_DIR, HB_MATERIALS_DIR
#   hb_test_paths.h   HB_TEST_DATA_DIR, HB_HOUSEBREAK_EXE (tests only)

set(HB_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
file(GENERATE OUTPUT "${HB_GENERATED_DIR}/hb_build_paths.h" CONTENT
"// Made by cmake/build_paths.cmake: the folders this build reads.
#pragma once
#define HB_CONTENT_DIR \"${HB_CONTENT_DIR}\"
#define HB_SOUNDS_DIR \"${HB_SOUNDS_DIR}\"
#define HB_MATERIALS_DIR \"${HB_MATERIALS_DIR}\"
")
target_include_directories(hb_platform PUBLIC "${HB_GENERATED_DIR}")
if(TARGET hb_tests)
  file(GENERATE OUTPUT "${HB_GENERATED_DIR}/hb_test_paths.h" CONTENT
"// Made by cmake/build_paths.cmake: what the tests read besides content.
#pragma once
#define HB_TEST_DATA_DIR \"${CMAKE_SOURCE_DIR}/tests/data\"
#define HB_HOUSEBREAK_EXE \"$<TARGET_FILE:housebreak>\"
")
endif()
