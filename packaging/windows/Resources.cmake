# What axes.exe carries about itself: its icon, its version information and
# its application manifest. The names are shared with the installer, which
# shows them in Apps & features, and with the tests.
set(AXES_PRODUCT_NAME "axes")
set(AXES_PUBLISHER "The axes developers")
set(AXES_DESCRIPTION "axes - draws a labelled 3-D coordinate system")
set(AXES_COPYRIGHT "Copyright (c) 2026 The axes developers, MIT License")
# The installer and the zip are made under this name (plus .exe, .zip).
set(AXES_WINDOWS_PACKAGE "axes-${PROJECT_VERSION}-win64")

find_program(RSVG_CONVERT rsvg-convert REQUIRED) # librsvg2-bin
find_program(ICOTOOL icotool REQUIRED)           # icoutils

set(AXES_RESOURCES_DIR ${CMAKE_CURRENT_LIST_DIR})

# Adds the resources to TARGET: the icon, made at build time from
# packaging/axes.svg in the sizes Windows asks for (16 and 24 for small
# icons and lists, 32 and 48 for the title bar, the task bar and Explorer,
# 256 for large views, stored as PNG), the version information and the
# manifest, all in one .rc compiled by windres.
function(axes_add_windows_resources target)
    set(svg ${PROJECT_SOURCE_DIR}/packaging/axes.svg)
    set(icon ${CMAKE_CURRENT_BINARY_DIR}/axes.ico)
    set(images)
    foreach(size 16 24 32 48 256)
        set(png ${CMAKE_CURRENT_BINARY_DIR}/axes-${size}.png)
        add_custom_command(OUTPUT ${png}
            COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${svg}
            DEPENDS ${svg}
            VERBATIM)
        list(APPEND images ${png})
    endforeach()
    # The small images as bitmaps, which every reader of icons knows; the
    # 256 px one as PNG (-r), as Windows stores it: 8 KB rather than 256.
    list(POP_BACK images large)
    add_custom_command(OUTPUT ${icon}
        COMMAND ${ICOTOOL} --create --output=${icon} ${images} --raw=${large}
        DEPENDS ${images} ${large}
        VERBATIM)

    set(AXES_ICON_FILE ${icon})
    set(AXES_MANIFEST_FILE ${CMAKE_CURRENT_BINARY_DIR}/axes.manifest)
    configure_file(${AXES_RESOURCES_DIR}/axes.manifest.in ${AXES_MANIFEST_FILE} @ONLY)
    configure_file(${AXES_RESOURCES_DIR}/axes.rc.in ${CMAKE_CURRENT_BINARY_DIR}/axes.rc @ONLY)
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/axes.rc PROPERTIES
        OBJECT_DEPENDS "${icon};${AXES_MANIFEST_FILE}")
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/axes.rc)
    # For the installer, which shows the same icon.
    set_property(TARGET ${target} PROPERTY AXES_ICON ${icon})
endfunction()
