# The Linux program for 64-bit ARM (Debian arm64, Raspberry Pi OS 64-bit):
# g++-aarch64-linux-gnu, qt6-base-dev:arm64; tests under qemu-aarch64.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(AXES_GNU_TYPE aarch64-linux-gnu)
set(AXES_QEMU qemu-aarch64)
set(AXES_DEBIAN_ARCH arm64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-multiarch.cmake)
