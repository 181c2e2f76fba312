# Prints the release's version, as CMakeLists.txt's project() names it, once
# CHANGELOG.md's newest release is that version (packaging/Changelog.cmake);
# otherwise prints nothing and says why in one line. Run by tools/version.sh:
#   cmake -P tools/version.cmake
cmake_minimum_required(VERSION 3.25)
get_filename_component(source ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
include(${source}/packaging/Changelog.cmake)

file(STRINGS ${source}/CMakeLists.txt project REGEX "^project\\(axes VERSION ")
if(NOT project MATCHES "^project\\(axes VERSION ([0-9]+\\.[0-9]+\\.[0-9]+)[ )]")
    message(NOTICE "version.sh: CMakeLists.txt has no line `project(axes VERSION X.Y.Z ...)`")
    return()
endif()
set(version ${CMAKE_MATCH_1})
file(READ ${source}/CHANGELOG.md text)
axes_read_changelog("${text}" ${version} changelog)
if(changelog_ERROR)
    message(NOTICE "version.sh: ${changelog_ERROR}")
    return()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${version})
