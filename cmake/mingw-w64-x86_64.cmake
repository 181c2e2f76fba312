# Cross-building the Windows program on Debian with MinGW-w64 (x86-64, posix
# threads): g++-mingw-w64-x86-64-posix. The Windows tests run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The compiler's own runtime linked in, libssp's checked functions too: the
# program needs only DLLs that come with Windows.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Hardened as Windows' own programs are: loaded at a random address anywhere
# in the 64-bit space, with data never executable (binutils' defaults,
# spelled out so that they stay), a stack protector, and MinGW-w64's checked
# string and stdio functions where the compiler knows the buffers' sizes. The
# protector's guard comes from the layer (platform/win32/StackGuard.cpp), not
# from libssp, whose seeding loads a cryptographic provider.
# No control-flow guard: GCC 12 has no option for its checks (Clang's
# -mguard=cf), binutils 2.40's linker none for its tables.
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -Wl,--dynamicbase,--high-entropy-va,--nxcompat")
set(CMAKE_CXX_FLAGS_INIT "-fstack-protector-strong -D_FORTIFY_SOURCE=2")

# Each Windows test program runs under Wine in a prefix of its own.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/wine/run-under-wine.sh)
