# Building the arithmetic and its tests for WebAssembly with Debian's
# emscripten; the tests run under node. emcc needs EMSDK_PYTHON (Debian's
# python3) and NODE_PATH (Debian's JavaScript modules) in its environment, which
# the wasm presets give it.
find_program(AXES_NODE node REQUIRED)

# Emscripten 3.1.6 loads a program's .wasm with fetch() where node has it
# (18 and later), which fails on a file path: node is kept to reading files.
execute_process(COMMAND ${AXES_NODE} --version OUTPUT_VARIABLE node_version
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE "^v" "" node_version "${node_version}")
if(node_version VERSION_GREATER_EQUAL 18)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${AXES_NODE} --no-experimental-fetch)
else()
    set(CMAKE_CROSSCOMPILING_EMULATOR ${AXES_NODE})
endif()

# Named for what it is, so that no check for an x86 build takes it for one
# (Emscripten's default is "x86", for 32 bits).
set(EMSCRIPTEN_SYSTEM_PROCESSOR wasm32)

# What Emscripten 3.1.6's C++ library lacks (cmake/emscripten).
set(CMAKE_CXX_FLAGS_INIT "-isystem ${CMAKE_CURRENT_LIST_DIR}/emscripten")

include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
