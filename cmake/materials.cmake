# The surface pictures of houses and furniture, made at build time from
# content/materials/materials.json by tools/make_materials.py (standard-library Python) into
# ${CMAKE_BINARY_DIR}/content/materials/. Include after the hb_platform and hb_tests targets:
# it tells the picture loader where "materials/<name>" lives and makes the tests wait for it.

set(HB_MATERIALS_LIST "${CMAKE_SOURCE_DIR}/content/materials/materials.json")
set(HB_MATERIALS_TOOL "${CMAKE_SOURCE_DIR}/tools/make_materials.py")
set(HB_MATERIALS_DIR "${CMAKE_BINARY_DIR}/content/materials")

find_package(Python3 COMPONENTS Interpreter)
if(NOT Python3_Interpreter_FOUND)
  message(FATAL_ERROR "python3 is needed to make the materials (apt-get install python3)")
endif()

set(HB_MATERIALS_STAMP "${HB_MATERIALS_DIR}/.made")
add_custom_command(
  OUTPUT "${HB_MATERIALS_STAMP}"
  COMMAND "${Python3_EXECUTABLE}" "${HB_MATERIALS_TOOL}" --list "${HB_MATERIALS_LIST}" --out "${HB_MATERIALS_DIR}"
  COMMAND "${CMAKE_COMMAND}" -E touch "${HB_MATERIALS_STAMP}"
  DEPENDS "${HB_MATERIALS_LIST}" "${HB_MATERIALS_TOOL}" "${CMAKE_SOURCE_DIR}/tools/png.py"
  COMMENT "Making the material pictures"
  VERBATIM)
add_custom_target(materials ALL DEPENDS "${HB_MATERIALS_STAMP}")

if(TARGET hb_tests)
  add_dependencies(hb_tests materials)
endif()

if(HB_BUILD_TESTS)
  add_test(NAME make_materials
    COMMAND "${Python3_EXECUTABLE}" "${CMAKE_SOURCE_DIR}/tests/tools/make_materials_test.py"
    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}")
endif()
if(HB_BUILD_TESTS)
  add_test(NAME make_kit
    COMMAND "${Python3_EXECUTABLE}" "${CMAKE_SOURCE_DIR}/tests/tools/make_kit_test.py"
    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}")
endif()
