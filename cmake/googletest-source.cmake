# GoogleTest built from the sources Debian ships in /usr/src/googletest, for cross builds
# that have no packaged GoogleTest (there is no mingw-w64 package of it). Its own build
# offers the same targets as find_package(GTest): GTest::gtest, GTest::gtest_main, ...

set(ZAV_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources for cross builds")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(${ZAV_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
