# The store's libraries for the Windows build, from Debian's source packages of the versions the
# Linux build links: SQLite (sqlite3) as its single-file source, and libxlsxwriter, which writes
# the workbook's zip with its own minizip over zlib (libz-mingw-w64-dev). Both are C, compiled
# with the cross compiler as static libraries; their own warnings are theirs, not errors here.
include(${PROJECT_SOURCE_DIR}/cmake/debian_source.cmake)
# zlib (libz-mingw-w64-dev) linked in, as every library of the suite's programs: its import
# library, which FindZLIB would take first, makes a program that needs zlib1.dll beside it (Wine
# has one of its own, a Windows machine none).
find_library(ZLIB_LIBRARY NAMES libz.a DOC "zlib for mingw-w64, static (libz-mingw-w64-dev)")
find_package(ZLIB QUIET)
find_program(ROOF_TCLSH tclsh)
set(missing "")
if(NOT ZLIB_FOUND)
  list(APPEND missing libz-mingw-w64-dev)
endif()
if(NOT ROOF_TCLSH)
  list(APPEND missing tcl)
endif()
if(NOT TARGET nlohmann_json::nlohmann_json)
  list(APPEND missing nlohmann-json3-dev)
endif()
roof_require_packages("ROOFWEB.EXE's store of estimates" ROOF_ESTIMATES
                      "for a ROOFWEB.EXE that keeps no estimates" ${missing})
foreach(source sqlite3:libsqlite3-dev libxlsxwriter:libxlsxwriter-dev)
  string(REPLACE ":" ";" source ${source})
  roof_debian_source(${source} FOR "ROOFWEB.EXE's store of estimates" OPTION ROOF_ESTIMATES
                     WITHOUT "for a ROOFWEB.EXE that keeps no estimates")
endforeach()

set(ROOF_SQLITE_DIR ${CMAKE_BINARY_DIR}/sqlite-amalgamation)
add_custom_command(
  OUTPUT ${ROOF_SQLITE_DIR}/sqlite3.c ${ROOF_SQLITE_DIR}/sqlite3.h
  COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/make_sqlite_amalgamation.sh
          ${sqlite3_SOURCE_DIR} ${ROOF_SQLITE_DIR}
  DEPENDS ${PROJECT_SOURCE_DIR}/cmake/make_sqlite_amalgamation.sh
  COMMENT "Making SQLite's single-file source"
  VERBATIM)
add_library(roof_sqlite3 STATIC ${ROOF_SQLITE_DIR}/sqlite3.c)
target_include_directories(roof_sqlite3 SYSTEM PUBLIC ${ROOF_SQLITE_DIR})
# ROOFWEB loads no extensions; it searches with FTS5, which Debian's build enables as well. -O2, as
# SQLite's own build and Debian's compile it (and in less time than the Release build's -O3 takes
# over this one large file).
target_compile_definitions(roof_sqlite3 PRIVATE SQLITE_OMIT_LOAD_EXTENSION SQLITE_ENABLE_FTS5)
target_compile_options(roof_sqlite3 PRIVATE -w -O2)
add_library(SQLite::SQLite3 ALIAS roof_sqlite3)

# libxlsxwriter by its own CMakeLists.txt, as it builds itself with MinGW: a static library with
# the C library's 32-bit file calls and no encryption in the zip (which it sets itself there), and
# the copies of its third_party/ folder where Debian's build links the system's libraries, which
# mingw-w64 lacks: its minizip (Debian's build: libminizip) and its MD5 (Debian's: OpenSSL's). Its
# temporary files by tmpfileplus, in the user's temporary folder: the C library's tmpfile() makes
# its file in the root of the drive, where a user may not write. No tests, no examples, and none
# of it installed (EXCLUDE_FROM_ALL leaves its install rules out of the packages).
set(BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(BUILD_EXAMPLES OFF CACHE BOOL "" FORCE)
set(USE_SYSTEM_MINIZIP OFF CACHE BOOL "" FORCE)
set(USE_OPENSSL_MD5 OFF CACHE BOOL "" FORCE)
set(USE_NO_MD5 OFF CACHE BOOL "" FORCE)
set(USE_STANDARD_TMPFILE OFF CACHE BOOL "" FORCE)
add_subdirectory(${libxlsxwriter_SOURCE_DIR} ${CMAKE_BINARY_DIR}/libxlsxwriter
                 EXCLUDE_FROM_ALL)
target_compile_options(xlsxwriter PRIVATE -w)
# Its headers are included by the store's code as a system's headers, as on Linux.
get_target_property(ROOF_XLSXWRITER_INCLUDES xlsxwriter INTERFACE_INCLUDE_DIRECTORIES)
set_property(TARGET xlsxwriter PROPERTY INTERFACE_SYSTEM_INCLUDE_DIRECTORIES
                                        ${ROOF_XLSXWRITER_INCLUDES})
