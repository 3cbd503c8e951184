# The game's sounds, made at build time from content/sounds/sounds.json by
# tools/make_sounds.py (sox for effects, espeak-ng for voice lines) into
# ${CMAKE_BINARY_DIR}/content/sounds/. Include after the hb_platform and hb_tests targets:
# it tells the AudioClip loader where the WAVs are and makes the tests wait for them.
# Without sox or espeak-ng the target only says what is missing; headless runs and tests
# that need no sound files still work.

set(HB_SOUNDS_LIST "${CMAKE_SOURCE_DIR}/content/sounds/sounds.json")
set(HB_SOUNDS_TOOL "${CMAKE_SOURCE_DIR}/tools/make_sounds.py")
set(HB_SOUNDS_DIR "${CMAKE_BINARY_DIR}/content/sounds")

find_package(Python3 COMPONENTS Interpreter)
find_program(HB_SOX sox)
find_program(HB_ESPEAK_NG espeak-ng)

if(Python3_Interpreter_FOUND AND HB_SOX AND HB_ESPEAK_NG)
  set(HB_SOUNDS_STAMP "${HB_SOUNDS_DIR}/.made")
  add_custom_command(
    OUTPUT "${HB_SOUNDS_STAMP}"
    COMMAND "${Python3_EXECUTABLE}" "${HB_SOUNDS_TOOL}" --list "${HB_SOUNDS_LIST}" --out "${HB_SOUNDS_DIR}"
    COMMAND "${CMAKE_COMMAND}" -E touch "${HB_SOUNDS_STAMP}"
    DEPENDS "${HB_SOUNDS_LIST}" "${HB_SOUNDS_TOOL}"
    COMMENT "Making the game's sounds with sox and espeak-ng"
    VERBATIM)
  add_custom_target(sounds ALL DEPENDS "${HB_SOUNDS_STAMP}")
else()
  set(HB_SOUNDS_MISSING "")
  if(NOT Python3_Interpreter_FOUND)
    list(APPEND HB_SOUNDS_MISSING python3)
  endif()
  if(NOT HB_SOX)
    list(APPEND HB_SOUNDS_MISSING sox)
  endif()
  if(NOT HB_ESPEAK_NG)
    list(APPEND HB_SOUNDS_MISSING espeak-ng)
  endif()
  string(REPLACE ";" ", " HB_SOUNDS_MISSING "${HB_SOUNDS_MISSING}")
  message(WARNING "Sounds will not be made: ${HB_SOUNDS_MISSING} not found (apt-get install sox espeak-ng)")
  add_custom_target(sounds
    COMMAND "${CMAKE_COMMAND}" -E echo "Sounds not made: ${HB_SOUNDS_MISSING} not found (apt-get install sox espeak-ng)"
    VERBATIM)
endif()

if(TARGET hb_tests)
  add_dependencies(hb_tests sounds)
endif()
