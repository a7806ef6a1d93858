# The browser build: Debian's emscripten and its own toolchain file, with C++ exceptions on (the
# program's end unwinds to its entry as one).
set(CORVANE_EMSCRIPTEN_ROOT /usr/share/emscripten CACHE PATH "Where emscripten is installed")
include(${CORVANE_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
# Closure from npm (tools/closure, once its `npm ci` has run) minifies the JavaScript, corvane.js
# and page.js (src/CMakeLists.txt). Without it the build is the same, only larger.
get_filename_component(closure
  ${CMAKE_CURRENT_LIST_DIR}/../tools/closure/node_modules/.bin/google-closure-compiler ABSOLUTE)
set(link_env)
if(EXISTS ${closure})
  set(CORVANE_CLOSURE_COMPILER ${closure})
  list(APPEND link_env EM_CLOSURE_COMPILER=${closure})
endif()
# The link runs emscripten's JavaScript tools on node, which need Debian's JavaScript modules; a
# node that is not Debian's own does not look for them there.
if(EXISTS /usr/share/nodejs)
  list(APPEND link_env NODE_PATH=/usr/share/nodejs)
endif()
if(link_env)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env ${link_env})
endif()
