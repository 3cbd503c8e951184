# The browser build's libraries (preset `web`, emscripten): the same target names the desktop
# build takes from Debian's packages, here pointing at what scripts/web-deps.sh built from
# Debian's source packages into build/web-deps/prefix (HB_WEB_DEPS to put it elsewhere).
# Include instead of the desktop's find_package calls; hb_web_executable() makes the page.

set(HB_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Where scripts/web-deps.sh installed the libraries")
if(NOT EXISTS "${HB_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No browser libraries in ${HB_WEB_DEPS}: run `bash scripts/web-deps.sh` first")
endif()

# emscripten's linker runs Debian's node-acorn, which a Node from elsewhere (nodesource) does
# not look for where Debian puts it.
set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND}" -E env "NODE_PATH=/usr/share/nodejs")

# Threads: the browser build runs on one thread (no SharedArrayBuffer, so no special server).
add_library(Threads::Threads INTERFACE IMPORTED)

function(hb_web_library target)
  cmake_parse_arguments(arg "" "" "LIBS;INCLUDES;DEFINES;OPTIONS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED)
  set(libs "")
  foreach(lib ${arg_LIBS})
    list(APPEND libs "${HB_WEB_DEPS}/lib/${lib}")
  endforeach()
  set(includes "")
  foreach(dir ${arg_INCLUDES})
    list(APPEND includes "${HB_WEB_DEPS}/include/${dir}")
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_LINK_LIBRARIES "${libs}"
    INTERFACE_INCLUDE_DIRECTORIES "${includes}"
    INTERFACE_COMPILE_DEFINITIONS "${arg_DEFINES}"
    INTERFACE_LINK_OPTIONS "${arg_OPTIONS}")
endfunction()

hb_web_library(SQLite::SQLite3 LIBS libsqlite3.a INCLUDES .)
hb_web_library(nlohmann_json::nlohmann_json INCLUDES .)
hb_web_library(glm::glm INCLUDES .)
hb_web_library(PkgConfig::BULLET
  LIBS libBulletSoftBody.a libBulletDynamics.a libBulletCollision.a libLinearMath.a INCLUDES bullet)
hb_web_library(SDL2::SDL2 LIBS libSDL2.a INCLUDES SDL2)
hb_web_library(SDL2_mixer::SDL2_mixer LIBS libSDL2_mixer.a INCLUDES SDL2)
hb_web_library(OpenGL::GL OPTIONS -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
hb_web_library(PkgConfig::IMGUI LIBS libimgui.a INCLUDES imgui SDL2)
hb_web_library(PkgConfig::STB LIBS libstb.a INCLUDES stb)

# emscripten's compiler is Clang, which warns where GCC (the desktop build) does not: about
# typeid on a dereference, overloads a component hides on purpose, and the coroutine names its
# older standard library keeps under experimental/.
set(HB_WEB_WARNING_EXCEPTIONS -Wno-potentially-evaluated-expression -Wno-overloaded-virtual
  -Wno-deprecated-experimental-coroutine)

# The game throws and catches (refused scenes, bad saves): emscripten's exception support on.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# A sequence that hands over to the one awaiting it does so by a tail call (every current
# browser has them).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)

# The page: housebreak.html, .js, .wasm and .data (the content, preloaded into the file system
# at the paths the desktop build reads it from, so nothing in the game changes its paths).
function(hb_web_executable target)
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  set(web "${CMAKE_SOURCE_DIR}/platform/backend/web")
  set(font "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXIT_RUNTIME=0
    -sMINIFY_HTML=0  # its minifier is no Debian package
    # SDL2 resumes its audio through this helper of emscripten's, which is left out unless asked for.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library_funcs.json"
    "SHELL:--pre-js ${web}/pre.js"
    "SHELL:--shell-file ${web}/shell.html"
    "SHELL:--preload-file ${HB_CONTENT_DIR}@${HB_CONTENT_DIR}"
    "SHELL:--preload-file ${HB_SOUNDS_DIR}@${HB_SOUNDS_DIR}"
    "SHELL:--preload-file ${HB_MATERIALS_DIR}@${HB_MATERIALS_DIR}"
    "SHELL:--preload-file ${font}@${font}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${web}/pre.js" "${web}/shell.html" "${web}/library_funcs.json")
endfunction()
