# Debian's hardening for the Linux program, as dpkg-buildflags gives it with
# DEB_BUILD_MAINT_OPTIONS=hardening=+all for the architecture built for: the
# stack protector, _FORTIFY_SOURCE, full RELRO (-z now) and, where this
# dpkg knows them, stack clash protection, CET on amd64 and branch protection
# on arm64. Asked at configure time, so that a newer Debian's list comes with
# it.
#
# Only what hardening=+all adds to hardening=-all is taken: dpkg-buildflags'
# -g -O2 and -ffile-prefix-map=<cwd>=. belong to the build type and to the
# paths, which stay as CMake sets them.

find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
    message(STATUS "Hardening: no dpkg-buildflags, the compiler's defaults only")
    return()
endif()

if(AXES_DEBIAN_ARCH)
    set(axes_host_arch ${AXES_DEBIAN_ARCH})
else()
    execute_process(COMMAND dpkg-architecture -qDEB_HOST_ARCH
                    OUTPUT_VARIABLE axes_host_arch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endif()

# The words of dpkg-buildflags' FLAG with the given hardening features.
function(axes_buildflags flag features out)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_HOST_ARCH=${axes_host_arch}
                "DEB_BUILD_MAINT_OPTIONS=hardening=${features}" ${DPKG_BUILDFLAGS} --get ${flag}
        OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(value UNIX_COMMAND "${value}")
    set(${out} ${value} PARENT_SCOPE)
endfunction()

# The words FLAG gains from hardening=+all.
function(axes_hardening_flags flag out)
    axes_buildflags(${flag} +all hardened)
    axes_buildflags(${flag} -all plain)
    if(plain)
        list(REMOVE_ITEM hardened ${plain})
    endif()
    set(${out} ${hardened} PARENT_SCOPE)
endfunction()

axes_hardening_flags(CPPFLAGS axes_hardening_cppflags)
axes_hardening_flags(CXXFLAGS axes_hardening_cxxflags)
axes_hardening_flags(LDFLAGS axes_hardening_ldflags)
string(JOIN " " axes_hardening_shown ${axes_hardening_cppflags} ${axes_hardening_cxxflags}
            ${axes_hardening_ldflags})
message(STATUS "Hardening for ${axes_host_arch}: ${axes_hardening_shown}")
# _FORTIFY_SOURCE needs the optimizer; unoptimized, glibc only warns about it.
add_compile_options("$<$<NOT:$<CONFIG:Debug>>:${axes_hardening_cppflags}>" ${axes_hardening_cxxflags})
add_link_options(${axes_hardening_ldflags})
