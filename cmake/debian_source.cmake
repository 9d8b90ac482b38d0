# Debian's source packages that the Windows build compiles in, one folder a package in
# ROOF_SOURCE_PACKAGES: fetched there at the first configure (cmake/fetch_debian_source.sh), taken
# as they are at every later one. A configure that can fetch none stops and says how to go on.
set(ROOF_SOURCE_PACKAGES ${CMAKE_BINARY_DIR}/source-packages CACHE PATH
    "Debian's source packages compiled in, one folder a package: fetched here, or fetched before")
set(ROOF_FETCH_DEBIAN_SOURCE ${CMAKE_CURRENT_LIST_DIR}/fetch_debian_source.sh)

# The version of an unpacked Debian source, from the first line of its debian/changelog.
function(roof_debian_source_version dir out)
  file(STRINGS ${dir}/debian/changelog first LIMIT_COUNT 1)
  string(REGEX REPLACE "^[^ ]+ \\(([^)]+)\\).*" "\\1" version "${first}")
  set(${out} "${version}" PARENT_SCOPE)
endfunction()

# roof_debian_source(PACKAGE INSTALLED FOR part OPTION option WITHOUT text): sets PACKAGE_SOURCE_DIR
# to the folder of Debian's source PACKAGE (of the version of INSTALLED, the package the Linux build
# uses), fetched unless it is there; a fetch that fails stops the configure, naming the package and
# the ways to go on: online once, a folder fetched before, or OPTION turned off for a build WITHOUT
# PART.
function(roof_debian_source package installed)
  cmake_parse_arguments(S "" "FOR;OPTION;WITHOUT" "" ${ARGN})
  set(dir ${ROOF_SOURCE_PACKAGES}/${package})
  if(EXISTS ${dir}/debian/changelog)
    roof_debian_source_version(${dir} version)
    message(STATUS "Debian's source of ${package} ${version} in ${dir}, fetched before")
    execute_process(COMMAND dpkg-query -W -f "\${source:Version}" ${installed}
                    OUTPUT_VARIABLE installed_version ERROR_QUIET)
    if(installed_version AND NOT installed_version STREQUAL version)
      message(WARNING "The Windows build compiles ${package} ${version}, the Linux build links "
                      "${installed} ${installed_version}: remove ${dir} to fetch that one.")
    endif()
  else()
    execute_process(COMMAND sh ${ROOF_FETCH_DEBIAN_SOURCE} ${package} ${installed} ${dir}
                    RESULT_VARIABLE fetched ERROR_VARIABLE complaint)
    if(NOT fetched EQUAL 0 OR NOT EXISTS ${dir}/debian/changelog)
      string(STRIP "${complaint}" complaint)
      message(FATAL_ERROR
              "Debian's source of ${package}, which ${S_FOR} is compiled with, could not be "
              "fetched into ${dir}:\n${complaint}\n"
              "To go on: configure once with the network (the sources are kept for the next "
              "configures), or give a folder where they were fetched before, one folder a package "
              "(-DROOF_SOURCE_PACKAGES=DIR, such as another Windows build's source-packages), or "
              "configure with -D${S_OPTION}=OFF ${S_WITHOUT}.")
    endif()
  endif()
  set(${package}_SOURCE_DIR ${dir} PARENT_SCOPE)
endfunction()
