# The configure of the whole suite with one of ROOFWEB's libraries hidden: it stops and names the
# Debian package to install, or, with the part turned off, goes on without that part's targets and
# says so. Configure only, nothing is built.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DCXX_COMPILER=... -P build_options_test.cmake
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/configure_case.cmake)
roof_require_defines(build_options_test.cmake SOURCE_DIR WORK_DIR GENERATOR CXX_COMPILER)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/no-pkgconfig-modules)

# Run at the end of the suite's top-level CMakeLists.txt: a line for each target asked about, built
# or not, which the cases compare with what the options select.
set(probe ${WORK_DIR}/probe.cmake)
file(WRITE ${probe} [=[
function(roof_probe_targets)
  string(REPLACE "," ";" targets "${ROOF_PROBE_TARGETS}")
  foreach(target ${targets})
    if(TARGET ${target})
      message(STATUS "probe: ${target} is built")
    else()
      message(STATUS "probe: ${target} is not built")
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL roof_probe_targets)
]=])

# configure_case(NAME [FAILS] [ENV var=value...] [ARGS -D...] [SAYS text...] [NEVER_SAYS text...]
#                [BUILDS target...] [LEAVES target...]): one configure and what it must show.
function(configure_case name)
  cmake_parse_arguments(C "FAILS" "" "ENV;ARGS;SAYS;NEVER_SAYS;BUILDS;LEAVES" ${ARGN})
  set(build_dir ${WORK_DIR}/${name})
  set(targets ${C_BUILDS} ${C_LEAVES})
  list(JOIN targets "," targets)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=PKG_CONFIG_PATH ${C_ENV}
            ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build_dir} -G ${GENERATOR}
            -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_PROJECT_roof_area_INCLUDE=${probe}
            -DROOF_PROBE_TARGETS=${targets} ${C_ARGS}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  roof_words(words "${output}")
  roof_configure_faults(faults "${result}" "${words}" "${C_FAILS}" SAYS ${C_SAYS}
                        NEVER_SAYS ${C_NEVER_SAYS})
  roof_faults_where(faults "${words}" MISSING "probe: <item> is built" "<item> is not built"
                    ${C_BUILDS})
  roof_faults_where(faults "${words}" MISSING "probe: <item> is not built" "<item> is built"
                    ${C_LEAVES})
  roof_case_verdict(${name} "${faults}" "${output}" "${C_ARGS} ${C_ENV}")
  if(NOT faults)
    file(REMOVE_RECURSE ${build_dir})
  endif()
endfunction()

set(web_targets ROOFWEB web_test roofweb_api_test)
set(store_targets roof_estimate estimate_test roofweb_estimates_test)

# Each library missing alone names its own package and no other, with the option that builds
# without it.
configure_case(boost_missing FAILS
  ARGS -DCMAKE_DISABLE_FIND_PACKAGE_Boost=ON
  SAYS "ROOFWEB needs libboost-dev, not installed here" "-DROOF_WEB=OFF"
  NEVER_SAYS nlohmann-json3-dev)
configure_case(sqlite_missing FAILS
  ARGS -DCMAKE_DISABLE_FIND_PACKAGE_SQLite3=ON
  SAYS "store of estimates needs libsqlite3-dev, not installed here" "-DROOF_ESTIMATES=OFF"
  NEVER_SAYS libxlsxwriter-dev nlohmann-json3-dev)
configure_case(xlsxwriter_missing FAILS
  ENV PKG_CONFIG_LIBDIR=${WORK_DIR}/no-pkgconfig-modules
  SAYS "store of estimates needs libxlsxwriter-dev, not installed here" "-DROOF_ESTIMATES=OFF"
  NEVER_SAYS libsqlite3-dev)
# nlohmann-json is both parts' library: the store, configured first, names it.
configure_case(json_missing FAILS
  ARGS -DCMAKE_DISABLE_FIND_PACKAGE_nlohmann_json=ON
  SAYS "store of estimates needs nlohmann-json3-dev, not installed here"
  NEVER_SAYS libsqlite3-dev libboost-dev)
configure_case(json_missing_for_web_alone FAILS
  ARGS -DCMAKE_DISABLE_FIND_PACKAGE_nlohmann_json=ON -DCMAKE_DISABLE_FIND_PACKAGE_Boost=ON
       -DROOF_ESTIMATES=OFF
  SAYS "ROOFWEB needs libboost-dev nlohmann-json3-dev, not installed here"
       "sudo apt-get install libboost-dev nlohmann-json3-dev")

# Turned off on purpose: the configure goes on without that part's targets (and the tests of
# them), says so, and asks nothing of its libraries.
configure_case(web_off
  ARGS -DCMAKE_DISABLE_FIND_PACKAGE_Boost=ON -DCMAKE_DISABLE_FIND_PACKAGE_SQLite3=ON -DROOF_WEB=OFF
  SAYS "ROOFWEB is not built (ROOF_WEB=OFF)"
  NEVER_SAYS "needs" "keeps no estimates"
  BUILDS ROOFCALC ROOFMENU conefull_program_test
  LEAVES ${web_targets} ${store_targets})
configure_case(estimates_off
  ARGS -DCMAKE_DISABLE_FIND_PACKAGE_SQLite3=ON -DROOF_ESTIMATES=OFF
  SAYS "ROOFWEB keeps no estimates (ROOF_ESTIMATES=OFF)"
  NEVER_SAYS "needs"
  BUILDS ${web_targets}
  LEAVES ${store_targets})
# Everything there: both parts and all their tests.
configure_case(all_there
  BUILDS ${web_targets} ${store_targets}
  NEVER_SAYS "needs" "not built (" "keeps no estimates")

roof_stop_if_cases_failed("configure case(s)")
