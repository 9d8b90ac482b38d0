# The Debian package roof-suite (`cpack -G DEB` in the build folder): the programs in a folder of
# their own, /usr/lib/roof-suite, where the menu finds them; the commands a user types on PATH; the
# README, the manual pages, the copyright and the changelog; the desktop's menu entries and icon.
set(ROOF_SUITE_DIR lib/roof-suite)
set(ROOF_DOC_DIR share/doc/roof-suite)
set(ROOF_PACKAGE_STAGE ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${ROOF_PACKAGE_STAGE})

# roof_package_program(TARGET [COMMAND name]): installs the program into the suite's folder and,
# with COMMAND, a link to it on PATH under that name.
function(roof_package_program target)
  cmake_parse_arguments(P "" "COMMAND" "" ${ARGN})
  install(TARGETS ${target} RUNTIME DESTINATION ${ROOF_SUITE_DIR})
  if(P_COMMAND)
    get_target_property(file ${target} OUTPUT_NAME)
    if(NOT file)
      set(file ${target})
    endif()
    file(CREATE_LINK ../${ROOF_SUITE_DIR}/${file} ${ROOF_PACKAGE_STAGE}/${P_COMMAND} SYMBOLIC)
    install(FILES ${ROOF_PACKAGE_STAGE}/${P_COMMAND} DESTINATION bin)
  endif()
endfunction()

# The programs of the package. The menu starts the calculation programs from its own folder, and
# the default printer binding starts ROOFPDF from there too.
roof_package_program(ROOFMENU)
foreach(program CAPFULL CAPZONE CONEFULL CONECUT VLTFULL VLTZONE RINGGBL RINGVLT)
  roof_package_program(${program})
endforeach()
roof_package_program(ROOFCALC COMMAND roofcalc)
roof_package_program(ROOFPDF COMMAND roofpdf)
set(roof_pages roofmenu.1 roofcalc.1 roofpdf.1)
if(TARGET ROOFWEB)
  roof_package_program(ROOFWEB COMMAND roofweb)
  list(APPEND roof_pages roofweb.1)
endif()

# The menu's command starts it in the suite's folder.
install(PROGRAMS ${CMAKE_CURRENT_LIST_DIR}/roofmenu.sh DESTINATION bin RENAME roofmenu)

# The desktop's menu entries, with the suite's icon: the menu in a terminal, and ROOFWEB, which
# opens the browser and keeps its terminal for as long as it serves, so that closing it ends it.
set(roof_desktop_entries ${CMAKE_CURRENT_LIST_DIR}/roof-suite-menu.desktop)
if(TARGET ROOFWEB)
  list(APPEND roof_desktop_entries ${CMAKE_CURRENT_LIST_DIR}/roof-suite-web.desktop)
endif()
install(FILES ${roof_desktop_entries} DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/web/page/icon.svg DESTINATION share/icons/hicolor/scalable/apps
        RENAME roof-suite.svg)

# Manual pages and the changelog, compressed as Debian keeps them.
set(roof_compressed "")
foreach(page ${roof_pages} changelog)
  set(source ${CMAKE_CURRENT_LIST_DIR}/${page})
  set(compressed ${ROOF_PACKAGE_STAGE}/${page}.gz)
  add_custom_command(OUTPUT ${compressed} COMMAND gzip -9nc ${source} > ${compressed}
                     DEPENDS ${source} VERBATIM)
  list(APPEND roof_compressed ${compressed})
endforeach()
add_custom_target(roof_package_pages ALL DEPENDS ${roof_compressed})
list(FILTER roof_compressed INCLUDE REGEX "\\.1\\.gz$")
install(FILES ${roof_compressed} DESTINATION share/man/man1)
install(FILES ${ROOF_PACKAGE_STAGE}/changelog.gz ${CMAKE_CURRENT_LIST_DIR}/copyright
              ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${ROOF_DOC_DIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides DESTINATION share/lintian/overrides
        RENAME roof-suite)

set(CPACK_PACKAGE_NAME roof-suite)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "surface area of curved roofs for roofing estimators")
set(CPACK_PACKAGE_DESCRIPTION
    "Console programs that work out the surface area of curved roofs covered
with panels of a fixed working width: ring roofs with an arched or gabled
section, barrel arches complete or with the crown cut, domes as a
spherical cap or zone, cones complete or truncated. The menu roofmenu
starts them, roofcalc computes them from rows of values, roofweb serves
them to a browser on this machine, and each report prints as one A4 page
through the print spooler. The screens and reports
are Japanese.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER
    "Seed 9d259d90 maintainers <maintainers@users.noreply.c-seed-9d259d90.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries of the report filter, found by dpkg-shlibdeps, and what the programs run.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "cups-client, fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
