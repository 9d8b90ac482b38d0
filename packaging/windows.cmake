# The Windows packages: cpack in the Windows build writes roof-suite-<version>-win64.msi, a
# per-user installer with a Start-menu folder (packaging/roof-suite.wxs), and beside it
# roof-suite-<version>-win64.zip, the same stripped programs and read-me at its top level, to
# unzip anywhere and start ROOFMENU.EXE there, for those who cannot install.
set(ROOF_WINDOWS_PROGRAMS ROOFMENU ROOFCALC CAPFULL CAPZONE CONEFULL CONECUT VLTFULL VLTZONE
                          RINGGBL RINGVLT)
if(TARGET ROOFWEB)
  list(APPEND ROOF_WINDOWS_PROGRAMS ROOFWEB)
endif()

# The suite's icon in each program, which Explorer, the Start menu and the taskbar show. It is
# made here from the page's own drawing, so that one file draws it; each size is rendered from
# the drawing rather than scaled from another size.
find_program(ROOF_RSVG_CONVERT rsvg-convert REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(ROOF_ICON_SVG ${PROJECT_SOURCE_DIR}/web/page/icon.svg)
set(ROOF_ICON ${CMAKE_BINARY_DIR}/packaging/roof-suite.ico)
set(ROOF_ICON_COMMANDS "")
set(ROOF_ICON_PNGS "")
foreach(size 16 32 48 256)
  set(png ${CMAKE_BINARY_DIR}/packaging/roof-suite-${size}.png)
  list(APPEND ROOF_ICON_COMMANDS COMMAND ${ROOF_RSVG_CONVERT} -w ${size} -h ${size} -o ${png}
       ${ROOF_ICON_SVG})
  list(APPEND ROOF_ICON_PNGS ${png})
endforeach()
add_custom_command(
  OUTPUT ${ROOF_ICON} ${ROOF_ICON_PNGS}
  ${ROOF_ICON_COMMANDS}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/make_ico.py ${ROOF_ICON} ${ROOF_ICON_PNGS}
  DEPENDS ${ROOF_ICON_SVG} ${CMAKE_CURRENT_LIST_DIR}/make_ico.py
  COMMENT "Making the suite's icon from ${ROOF_ICON_SVG}")
set(ROOF_ICON_RC ${CMAKE_BINARY_DIR}/packaging/roof-suite.rc)
file(CONFIGURE OUTPUT ${ROOF_ICON_RC} CONTENT "1 ICON \"${ROOF_ICON}\"\n")
set_source_files_properties(${ROOF_ICON_RC} PROPERTIES OBJECT_DEPENDS ${ROOF_ICON})
add_library(roof_icon OBJECT ${ROOF_ICON_RC} ${ROOF_ICON})
foreach(program ${ROOF_WINDOWS_PROGRAMS})
  target_link_libraries(${program} PRIVATE roof_icon)
endforeach()

# strip writes the time of its run into a program's header unless SOURCE_DATE_EPOCH names one:
# the zip's and the installer's programs get the last commit's, so that both hold the same bytes.
execute_process(COMMAND git log -1 --format=%ct WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                OUTPUT_VARIABLE ROOF_SOURCE_TIME OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT ROOF_SOURCE_TIME)
  string(TIMESTAMP ROOF_SOURCE_TIME "%s" UTC)
endif()
install(CODE "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} ${ROOF_SOURCE_TIME})
endif()")
install(TARGETS ${ROOF_WINDOWS_PROGRAMS} RUNTIME DESTINATION .)
# The packages hold the programs alone: none may need a DLL of the toolchain's beside it.
set(ROOF_WINDOWS_PROGRAM_FILES "")
foreach(program ${ROOF_WINDOWS_PROGRAMS})
  list(APPEND ROOF_WINDOWS_PROGRAM_FILES $<TARGET_FILE:${program}>)
endforeach()
list(JOIN ROOF_WINDOWS_PROGRAM_FILES "," ROOF_WINDOWS_PROGRAM_FILES)
# The compiler's own DLLs (libstdc++, libgcc) lie beside its libgcc.a, the others in the sysroot.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-libgcc-file-name OUTPUT_VARIABLE ROOF_LIBGCC
                OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(ROOF_CROSS_GCC_DIR ${ROOF_LIBGCC} DIRECTORY)
add_test(NAME WindowsPackages.ProgramsNeedNoDllBesideThem
         COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DPROGRAMS=${ROOF_WINDOWS_PROGRAM_FILES}
                 -DTOOLCHAIN_DIRS=${CMAKE_FIND_ROOT_PATH},${ROOF_CROSS_GCC_DIR}
                 -P ${CMAKE_CURRENT_LIST_DIR}/windows_dlls_test.cmake)
# The read-me is UTF-8 with a byte order mark and CR LF line ends, which every Notepad shows right;
# its name is ASCII, which every unzip program keeps.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/windows-readme.txt DESTINATION . RENAME README.txt)

# Both packages hold the programs stripped: the symbols are for the tests' own runs of build/bin.
set(CPACK_STRIP_FILES ON)
# The installer comes from cpack's External generator, which stages the same install as the zip
# and hands it to packaging/windows-msi.cmake.
set(CPACK_GENERATOR ZIP External)
set(CPACK_EXTERNAL_ENABLE_STAGING ON)
set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/windows-msi.cmake)
set(CPACK_ROOF_PYTHON ${Python3_EXECUTABLE})
set(CPACK_ROOF_MSI_TOOL ${CMAKE_CURRENT_LIST_DIR}/make_msi.py)
set(CPACK_ROOF_WXS ${CMAKE_CURRENT_LIST_DIR}/roof-suite.wxs)
set(CPACK_ROOF_ICON ${ROOF_ICON})
set(CPACK_PACKAGE_NAME roof-suite)
set(CPACK_PACKAGE_VERSION 1.00)  # the version the programs show
set(CPACK_SYSTEM_NAME win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(CPack)
