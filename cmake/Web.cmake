# The browser build's libraries (emscripten, see scripts/web.sh): emscripten's own OpenGL ES
# (WebGL 2), OpenAL and html5 API, and the prefix that scripts/web-toolchain.sh builds from
# Debian's source packages, under the names the native build's find modules give them.
set(MIDGES_WEB_PREFIX /opt/midges-web CACHE PATH "Prefix of the browser build's libraries")
list(APPEND CMAKE_FIND_ROOT_PATH ${MIDGES_WEB_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${MIDGES_WEB_PREFIX})

function(midges_web_library name)
  cmake_parse_arguments(ARG "" "INCLUDE" "LIBS;DEFINES;LINK_OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} INTERFACE ${MIDGES_WEB_PREFIX}/include/${ARG_INCLUDE})
  target_link_libraries(${name} INTERFACE ${ARG_LIBS})
  target_compile_definitions(${name} INTERFACE ${ARG_DEFINES})
  target_link_options(${name} INTERFACE ${ARG_LINK_OPTIONS})
endfunction()

midges_web_library(glm::glm)
midges_web_library(nlohmann_json::nlohmann_json)
midges_web_library(fmt::fmt DEFINES FMT_HEADER_ONLY)
midges_web_library(CLI11::CLI11)
midges_web_library(SQLite::SQLite3 LIBS ${MIDGES_WEB_PREFIX}/lib/libsqlite3.a)
midges_web_library(PkgConfig::Md LIBS ${MIDGES_WEB_PREFIX}/lib/libmd.a)
midges_web_library(PkgConfig::SndFile LIBS ${MIDGES_WEB_PREFIX}/lib/libsndfile.a)
midges_web_library(PkgConfig::OpenALSoft LINK_OPTIONS -lopenal)
midges_web_library(PkgConfig::STB INCLUDE stb LIBS ${MIDGES_WEB_PREFIX}/lib/libstb.a)
midges_web_library(PkgConfig::GLES3 LINK_OPTIONS -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
set(RECAST_INCLUDE_DIR ${MIDGES_WEB_PREFIX}/include/recastnavigation CACHE PATH "")
foreach(library Recast Detour DetourCrowd)
  string(TOUPPER ${library} upper)
  string(REPLACE "DETOURCROWD" "DETOUR_CROWD" upper ${upper})
  set(${upper}_LIBRARY ${MIDGES_WEB_PREFIX}/lib/lib${library}.a CACHE FILEPATH "")
endforeach()

# Without them a throw aborts the page and the default 64 KiB stack overflows in the boot.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1 -sSTACK_SIZE=1MB)

# A program run under node (the headless game, the test programs): the machine's file system, so
# that --data-dir and the asset folder work, its environment, and its exit status. Linked at -O1,
# which skips wasm-opt, most of a link's time, for a program nobody downloads.
set(MIDGES_NODE_LINK_OPTIONS -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -O1
  --pre-js ${PROJECT_SOURCE_DIR}/app/web/node_environment.js)
