# The browser build: Debian's emscripten and its own toolchain file, with C++ exceptions on (the
# program's end unwinds to its entry as one).
set(CORVANE_EMSCRIPTEN_ROOT /usr/share/emscripten CACHE PATH "Where emscripten is installed")
include(${CORVANE_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
# The link runs emscripten's JavaScript tools on node, which need Debian's JavaScript modules; a
# node that is not Debian's own does not look for them there.
if(EXISTS /usr/share/nodejs)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env "NODE_PATH=/usr/share/nodejs")
endif()
