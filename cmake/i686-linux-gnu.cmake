# Cross-building the arithmetic and its tests for 32-bit x86 Linux (i686, as
# Debian's i386) with Debian's g++-i686-linux-gnu; the tests run under
# qemu-i386 (qemu-user), as this machine's kernel runs no 32-bit programs.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)

set(CMAKE_FIND_ROOT_PATH /usr/i686-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static programs need no loader or libraries for this processor on this machine.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(AXES_QEMU_I386 qemu-i386 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${AXES_QEMU_I386})
