# ROOFWEB's libraries for the Windows build. Boost.Beast and Asio (libboost-dev) and nlohmann-json
# (nlohmann-json3-dev) are headers alone: the cross compiler is given a folder that holds each of
# them and nothing else of the build host's /usr/include.
set(ROOF_BOOST_DIR /usr/include/boost CACHE PATH "The folder of Boost's headers (libboost-dev)")
set(ROOF_NLOHMANN_JSON_DIR /usr/include/nlohmann CACHE PATH
    "The folder of nlohmann-json's headers (nlohmann-json3-dev)")
foreach(header ${ROOF_BOOST_DIR}/beast.hpp ${ROOF_NLOHMANN_JSON_DIR}/json.hpp)
  if(NOT EXISTS ${header})
    message(STATUS "ROOFWEB.EXE is not built: ${header} is missing; install libboost-dev and "
                   "nlohmann-json3-dev")
    return()
  endif()
endforeach()
set(ROOF_WEB_INCLUDE_DIR ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${ROOF_WEB_INCLUDE_DIR})
file(CREATE_LINK ${ROOF_BOOST_DIR} ${ROOF_WEB_INCLUDE_DIR}/boost SYMBOLIC)
file(CREATE_LINK ${ROOF_NLOHMANN_JSON_DIR} ${ROOF_WEB_INCLUDE_DIR}/nlohmann SYMBOLIC)

add_library(roof_web_libraries INTERFACE)
target_include_directories(roof_web_libraries SYSTEM INTERFACE ${ROOF_WEB_INCLUDE_DIR})
# Windows 10's sockets (CancelIoEx for a deadline's cancel from the I/O thread).
target_compile_definitions(roof_web_libraries INTERFACE _WIN32_WINNT=0x0A00 WIN32_LEAN_AND_MEAN)
# The system's random bytes (bcrypt), the wide command line and the shell that opens the browser
# (shell32, with COM on the calling thread: ole32), access lists (advapi32).
target_link_libraries(roof_web_libraries INTERFACE ws2_32 mswsock bcrypt shell32 ole32 advapi32)
