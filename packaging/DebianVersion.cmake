# AXES_DEBIAN_VERSION: the Debian package's version; AXES_DEBIAN_SUFFIX what
# it adds to the release's (~deb12), which every release's package had.
#
# A package is built against one Debian release's libraries, and its
# dependencies name theirs: Debian 13 renamed armhf's for the 64-bit time_t,
# so a package built on Debian 12 does not install there. Each release gets a
# package of its own, versioned for it as Debian's own updates are
# (1.0.0~deb12): it sorts below 1.0.0 and below the next release's, so that
# an upgrade to Debian 13 takes that one. Cross builds use this machine's
# release's libraries, so its release is theirs.
set(AXES_DEBIAN_SUFFIX "")
if(EXISTS /etc/os-release)
    file(STRINGS /etc/os-release axes_os_id REGEX "^ID=")
    file(STRINGS /etc/os-release axes_os_version REGEX "^VERSION_ID=")
    string(REGEX REPLACE "^VERSION_ID=\"?([0-9]+).*" "\\1" axes_os_version "${axes_os_version}")
    if(axes_os_id MATCHES "^ID=\"?(debian|raspbian)\"?$" AND axes_os_version MATCHES "^[0-9]+$")
        set(AXES_DEBIAN_SUFFIX "~deb${axes_os_version}")
    endif()
endif()
set(AXES_DEBIAN_VERSION ${PROJECT_VERSION}${AXES_DEBIAN_SUFFIX})
