# The same sources give the same bytes, wherever and by whomever they are built
# (tools/release-check.sh builds a release twice and compares).

# No build folder in the binaries: source and build folders are written as
# relative paths. The build folder comes last, since it may lie inside the
# source folder and the last matching map wins.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)

# The PE header's link time would be the clock's; left out, it reads 0.
if(WIN32)
    add_link_options(-Wl,--no-insert-timestamp)
endif()

