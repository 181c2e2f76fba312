# The Linux program for 32-bit ARM (Debian armhf, Raspberry Pi OS 32-bit):
# g++-arm-linux-gnueabihf, qt6-base-dev:armhf; tests under qemu-arm.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(AXES_GNU_TYPE arm-linux-gnueabihf)
set(AXES_QEMU qemu-arm)
set(AXES_DEBIAN_ARCH armhf)
include(${CMAKE_CURRENT_LIST_DIR}/debian-multiarch.cmake)
