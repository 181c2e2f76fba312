# The Linux program cross-built for another Debian architecture against that
# architecture's multiarch libraries (dpkg --add-architecture; qt6-base-dev:arm64
# and the like) with Debian's GCC cross compiler. Programs built here run under
# qemu-user, which takes the architecture's loader and libraries from / (-L /).
# The architecture's toolchain file sets AXES_GNU_TYPE, AXES_QEMU and
# AXES_DEBIAN_ARCH (the package's architecture, the tests' label) first.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${AXES_GNU_TYPE}-gcc)
set(CMAKE_CXX_COMPILER ${AXES_GNU_TYPE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${AXES_GNU_TYPE})

# Libraries, headers and CMake packages of the target architecture only; the
# programs run at build time (moc, uic, the X server) are this machine's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${AXES_GNU_TYPE}/pkgconfig:/usr/share/pkgconfig)
execute_process(COMMAND dpkg-architecture -qDEB_BUILD_MULTIARCH
                OUTPUT_VARIABLE AXES_BUILD_MULTIARCH OUTPUT_STRIP_TRAILING_WHITESPACE)
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${AXES_BUILD_MULTIARCH}/cmake)

find_program(AXES_QEMU_PROGRAM ${AXES_QEMU} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${AXES_QEMU_PROGRAM} -L /)
