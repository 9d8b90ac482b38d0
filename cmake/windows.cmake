# The Windows build (a cross build with cmake/mingw-w64-x86_64.cmake, tested under Wine).

# The programs keep their table names: NAME.EXE, as the menu starts them.
set(CMAKE_EXECUTABLE_SUFFIX .EXE)
set(ROOF_PROGRAM_SUFFIX "")
# Every executable is static, the test programs too: nothing needs a DLL beside it beyond
# Windows' own.
add_link_options(-static)

# Wine runs the Windows programs here, in a prefix of this build's own that the first run
# creates; cmake/wine_run.sh.in says how.
find_program(ROOF_WINE wine REQUIRED)
set(ROOF_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(ROOF_WINE_RUN ${CMAKE_BINARY_DIR}/wine-run)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine_run.sh.in ${ROOF_WINE_RUN} @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ROOF_WINE_RUN})

# The store's libraries are C (estimate/windows_libraries.cmake).
enable_language(C)

# nlohmann-json (nlohmann-json3-dev) is headers alone: the cross compiler is given a folder that
# holds them and nothing else of the build host's /usr/include, under the target name the Linux
# build finds them by.
set(ROOF_NLOHMANN_JSON_DIR /usr/include/nlohmann CACHE PATH
    "The folder of nlohmann-json's headers (nlohmann-json3-dev)")
if(EXISTS ${ROOF_NLOHMANN_JSON_DIR}/json.hpp)
  set(ROOF_JSON_INCLUDE_DIR ${CMAKE_BINARY_DIR}/json-include)
  file(MAKE_DIRECTORY ${ROOF_JSON_INCLUDE_DIR})
  file(CREATE_LINK ${ROOF_NLOHMANN_JSON_DIR} ${ROOF_JSON_INCLUDE_DIR}/nlohmann SYMBOLIC)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES
                                                                ${ROOF_JSON_INCLUDE_DIR})
endif()

# GoogleTest from Debian's sources (package googletest), built with the cross compiler; it names
# its targets GTest::gtest and GTest::gtest_main as the installed package does.
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# The unit tests' main of their own, which opens files in binary mode for the death tests.
add_library(roof_unit_test_main STATIC ${PROJECT_SOURCE_DIR}/tests/unit_test_main-win32.cc)
target_link_libraries(roof_unit_test_main PUBLIC GTest::gtest)
set(ROOF_UNIT_TEST_MAIN roof_unit_test_main)

# The build host's side: the CP932 table generator, which asks the host's iconv, and the
# whole-program tests, which drive this build's programs through Wine. Both come from a host
# build of the same sources.
include(ExternalProject)
set(ROOF_HOST_BINARY_DIR ${CMAKE_BINARY_DIR}/host)
cmake_host_system_information(RESULT ROOF_HOST_JOBS QUERY NUMBER_OF_LOGICAL_CORES)
ExternalProject_Add(
  roof_host
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${ROOF_HOST_BINARY_DIR}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DROOF_TEST_PROGRAMS_DIR=${ROOF_BIN_DIR}
             -DROOF_TEST_EMULATOR=${ROOF_WINE_RUN}
             -DROOF_TEST_ARGV_RECORDER=${CMAKE_BINARY_DIR}/tests/argv_recorder.EXE
             -DROOF_TEST_STDIN_COPY=${CMAKE_BINARY_DIR}/tests/stdin_copy.EXE
             -DROOF_TEST_WINE_PREFIX=${ROOF_WINE_PREFIX}
             -DROOF_WEB=${ROOF_WEB} -DROOF_ESTIMATES=${ROOF_ESTIMATES}
             -DROOF_TEST_ROOFWEB=$<TARGET_EXISTS:ROOFWEB>
             -DROOF_TEST_ESTIMATES=$<TARGET_EXISTS:roof_estimate>
  # The table generator and the tests (tests/CMakeLists.txt), not the host's own programs and
  # unit tests, which the Linux build has.
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target roof_host_side
                --parallel ${ROOF_HOST_JOBS}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${ROOF_HOST_BINARY_DIR}/platform/cp932_table_gen
  USES_TERMINAL_BUILD ON)
