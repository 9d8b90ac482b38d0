# ROOFWEB's libraries for the Windows build. Debian's libcpp-httplib-dev holds the library split
# for a Linux shared object, so this build compiles the single-file httplib.h of Debian's source
# package (cmake/fetch_httplib_source.sh fetches it); nlohmann-json is headers alone, and the cross
# compiler is given a folder that holds it and nothing else of the build host's /usr/include.
set(ROOF_HTTPLIB_SOURCE_DIR ${CMAKE_BINARY_DIR}/httplib-source CACHE PATH
    "The folder that holds cpp-httplib's single-file httplib.h for the Windows build")
set(ROOF_NLOHMANN_JSON_DIR /usr/include/nlohmann CACHE PATH
    "The folder of nlohmann-json's headers (nlohmann-json3-dev)")
if(NOT EXISTS ${ROOF_HTTPLIB_SOURCE_DIR}/httplib.h)
  message(STATUS "ROOFWEB.EXE is not built: ${ROOF_HTTPLIB_SOURCE_DIR}/httplib.h is missing; get it "
                 "with: sh cmake/fetch_httplib_source.sh ${ROOF_HTTPLIB_SOURCE_DIR}")
  return()
endif()
if(NOT EXISTS ${ROOF_NLOHMANN_JSON_DIR}/json.hpp)
  message(STATUS "ROOFWEB.EXE is not built: ${ROOF_NLOHMANN_JSON_DIR}/json.hpp is missing; "
                 "install nlohmann-json3-dev")
  return()
endif()
set(ROOF_JSON_INCLUDE_DIR ${CMAKE_BINARY_DIR}/json-include)
file(MAKE_DIRECTORY ${ROOF_JSON_INCLUDE_DIR})
file(CREATE_LINK ${ROOF_NLOHMANN_JSON_DIR} ${ROOF_JSON_INCLUDE_DIR}/nlohmann SYMBOLIC)

add_library(roof_web_libraries INTERFACE)
target_include_directories(roof_web_libraries SYSTEM INTERFACE ${ROOF_HTTPLIB_SOURCE_DIR}
                                                               ${ROOF_JSON_INCLUDE_DIR})
target_link_libraries(roof_web_libraries INTERFACE ws2_32)
# Winsock keeps a listening socket's queue as its first listen set it, so the queue that
# Server::lengthen_listen_queue asks for later is the library's own from the start here.
target_compile_definitions(roof_web_libraries INTERFACE CPPHTTPLIB_LISTEN_BACKLOG=SOMAXCONN)
