# roof_debian_source (cmake/debian_source.cmake) in a tree of one call, with apt-get and dpkg-query
# stand-ins first on the PATH: a fetch that fails stops the configure, names the package, apt's
# complaint and the ways to go on, and leaves no folder that a later configure would take as
# fetched; a folder fetched before is taken without asking the network.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -P debian_source_test.cmake
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/configure_case.cmake)
roof_require_defines(debian_source_test.cmake SOURCE_DIR WORK_DIR)
file(REMOVE_RECURSE ${WORK_DIR})

file(WRITE ${WORK_DIR}/tree/CMakeLists.txt "cmake_minimum_required(VERSION 3.20)
project(debian_source_case NONE)
include(${SOURCE_DIR}/cmake/debian_source.cmake)
roof_debian_source(sqlite3 libsqlite3-dev FOR \"the store\" OPTION ROOF_STORE WITHOUT \"for none\")
message(STATUS \"sqlite3_SOURCE_DIR=\${sqlite3_SOURCE_DIR}\")
")
# apt-get as it answers without a network: an error (offline) or a warning alone (warns); each call
# noted in the log.
file(WRITE ${WORK_DIR}/bin/apt-get [=[#!/bin/sh
echo "apt-get $*" >>"$FAKE_LOG"
case "$FAKE_APT" in
offline) echo "E: Failed to fetch http://deb.debian.org/debian/dists/bookworm/InRelease  Temporary failure resolving 'deb.debian.org'" >&2; exit 100 ;;
warns) echo "W: Failed to fetch http://deb.debian.org/debian/dists/bookworm/InRelease  Temporary failure resolving 'deb.debian.org'" >&2; exit 0 ;;
esac
exit 100
]=])
# dpkg-query as for an installed package of FAKE_INSTALLED_VERSION's source version, else none.
file(WRITE ${WORK_DIR}/bin/dpkg-query [=[#!/bin/sh
[ -n "$FAKE_INSTALLED_VERSION" ] || exit 1
printf '%s' "$FAKE_INSTALLED_VERSION"
]=])
file(CHMOD ${WORK_DIR}/bin/apt-get ${WORK_DIR}/bin/dpkg-query PERMISSIONS OWNER_READ OWNER_WRITE
     OWNER_EXECUTE)
# A source fetched before: what dpkg-source unpacks, as far as the configure reads it.
file(WRITE ${WORK_DIR}/fetched/sqlite3/debian/changelog
     "sqlite3 (3.40.1-2+deb12u2) bookworm; urgency=medium\n\n  * A release.\n")

# source_case(NAME [FAILS] [APT offline|warns] [INSTALLED version] [ARGS -D...] [SAYS text...]
#             [NEVER_SAYS text...] [NO_FETCH] [LEAVES_NOTHING_IN dir]): one configure of the tree.
function(source_case name)
  cmake_parse_arguments(C "FAILS;NO_FETCH" "APT;INSTALLED;LEAVES_NOTHING_IN"
                        "ARGS;SAYS;NEVER_SAYS" ${ARGN})
  set(build_dir ${WORK_DIR}/${name})
  set(log ${WORK_DIR}/${name}-apt.log)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "PATH=${WORK_DIR}/bin:$ENV{PATH}" FAKE_LOG=${log}
            FAKE_APT=${C_APT} FAKE_INSTALLED_VERSION=${C_INSTALLED}
            ${CMAKE_COMMAND} -S ${WORK_DIR}/tree -B ${build_dir} ${C_ARGS}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  roof_words(words "${output}")
  roof_configure_faults(faults "${result}" "${words}" "${C_FAILS}" SAYS ${C_SAYS}
                        NEVER_SAYS ${C_NEVER_SAYS})
  if(C_NO_FETCH AND EXISTS ${log})
    file(READ ${log} calls)
    list(APPEND faults "it ran apt-get: ${calls}")
  endif()
  if(C_LEAVES_NOTHING_IN)
    file(GLOB left ${C_LEAVES_NOTHING_IN}/*)
    if(left)
      list(APPEND faults "it left ${left}")
    endif()
  endif()
  roof_case_verdict(${name} "${faults}" "${output}")
endfunction()

# The first configure without a network, apt saying so by an error or by a warning alone.
foreach(apt offline warns)
  source_case(first_configure_${apt} FAILS APT ${apt}
    SAYS "Debian's source of sqlite3, which the store is compiled with, could not be fetched"
         "Temporary failure resolving 'deb.debian.org'"
         "configure once with the network" "-DROOF_SOURCE_PACKAGES=DIR" "-DROOF_STORE=OFF for none"
    NEVER_SAYS "sqlite3_SOURCE_DIR="
    LEAVES_NOTHING_IN ${WORK_DIR}/first_configure_${apt}/source-packages)
endforeach()
# Without a network, a folder of sources fetched before: taken, its version said, apt not asked.
source_case(folder_fetched_before APT offline INSTALLED 3.40.1-2+deb12u2
  ARGS -DROOF_SOURCE_PACKAGES=${WORK_DIR}/fetched
  SAYS "Debian's source of sqlite3 3.40.1-2+deb12u2 in ${WORK_DIR}/fetched/sqlite3, fetched before"
       "sqlite3_SOURCE_DIR=${WORK_DIR}/fetched/sqlite3"
  NEVER_SAYS "Warning"
  NO_FETCH)
# The Linux build's package has moved on since the fetch: the configure goes on, and says so.
source_case(folder_of_another_version APT offline INSTALLED 3.40.1-2+deb12u3
  ARGS -DROOF_SOURCE_PACKAGES=${WORK_DIR}/fetched
  SAYS "compiles sqlite3 3.40.1-2+deb12u2, the Linux build links libsqlite3-dev 3.40.1-2+deb12u3"
       "remove ${WORK_DIR}/fetched/sqlite3 to fetch that one"
  NO_FETCH)

roof_stop_if_cases_failed("case(s)")
