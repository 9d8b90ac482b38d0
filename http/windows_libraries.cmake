# The server's libraries for the Windows build. Boost.Beast and Asio (libboost-dev) are headers
# alone: the cross compiler is given a folder that holds them and nothing else of the build host's
# /usr/include. nlohmann-json comes the same way (cmake/windows.cmake).
set(ROOF_BOOST_DIR /usr/include/boost CACHE PATH "The folder of Boost's headers (libboost-dev)")
set(missing "")
if(NOT EXISTS ${ROOF_BOOST_DIR}/beast.hpp)
  list(APPEND missing libboost-dev)
endif()
if(NOT TARGET nlohmann_json::nlohmann_json)
  list(APPEND missing nlohmann-json3-dev)
endif()
roof_require_packages(ROOFWEB.EXE ROOF_WEB "to build the suite without it" ${missing})
set(ROOF_HTTP_INCLUDE_DIR ${CMAKE_BINARY_DIR}/http-include)
file(MAKE_DIRECTORY ${ROOF_HTTP_INCLUDE_DIR})
file(CREATE_LINK ${ROOF_BOOST_DIR} ${ROOF_HTTP_INCLUDE_DIR}/boost SYMBOLIC)

add_library(roof_http_libraries INTERFACE)
target_include_directories(roof_http_libraries SYSTEM INTERFACE ${ROOF_HTTP_INCLUDE_DIR})
target_link_libraries(roof_http_libraries INTERFACE nlohmann_json::nlohmann_json)
# Windows 10's sockets (CancelIoEx for a deadline's cancel from the I/O thread).
target_compile_definitions(roof_http_libraries INTERFACE _WIN32_WINNT=0x0A00 WIN32_LEAN_AND_MEAN)
# The sockets, and the machine's addresses (iphlpapi).
target_link_libraries(roof_http_libraries INTERFACE ws2_32 mswsock iphlpapi)
