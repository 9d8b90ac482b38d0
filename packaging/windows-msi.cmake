# cpack's External generator runs this on the staged install (packaging/windows.cmake): the
# installer, roof-suite-<version>-win64.msi, from packaging/roof-suite.wxs.
set(msi ${CPACK_TEMPORARY_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.msi)
execute_process(
  COMMAND ${CPACK_ROOF_PYTHON} ${CPACK_ROOF_MSI_TOOL} ${CPACK_ROOF_WXS} ${msi}
          -D Version=${CPACK_PACKAGE_VERSION} -D Stage=${CPACK_TEMPORARY_DIRECTORY}
          -D Icon=${CPACK_ROOF_ICON}
  COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_EXTERNAL_BUILT_PACKAGES ${msi})
