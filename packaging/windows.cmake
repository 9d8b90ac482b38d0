# The Windows package: cpack in the Windows build writes roof-suite-<version>-win64.zip, the ten
# programs, ROOFWEB.EXE and a read-me at its top level, to unzip anywhere and start ROOFMENU.EXE
# there.
install(TARGETS ROOFMENU ROOFCALC CAPFULL CAPZONE CONEFULL CONECUT VLTFULL VLTZONE RINGGBL RINGVLT
        RUNTIME DESTINATION .)
if(TARGET ROOFWEB)
  install(TARGETS ROOFWEB RUNTIME DESTINATION .)
endif()
# The read-me is UTF-8 with a byte order mark and CR LF line ends, which every Notepad shows right;
# its name is ASCII, which every unzip program keeps.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/windows-readme.txt DESTINATION . RENAME README.txt)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME roof-suite)
set(CPACK_PACKAGE_VERSION 1.00)  # the version the programs show
set(CPACK_SYSTEM_NAME win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(CPack)
