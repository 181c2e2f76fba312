# Run by CPack once it has installed what a package takes (CPACK_PRE_BUILD_SCRIPTS),
# once for the installer and once for the zip: signs the staged axes.exe
# (tools/sign-windows.sh), so that both take the signed program.
execute_process(COMMAND bash ${CPACK_AXES_SIGN} file ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/axes.exe
                        ${CPACK_PACKAGE_FILE_NAME}-axes.exe.pem
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "axes.exe in ${CPACK_TEMPORARY_INSTALL_DIRECTORY} could not be signed")
endif()
