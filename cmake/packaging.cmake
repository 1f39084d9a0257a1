# ---- The library: headers, static library, CMake package and pkg-config file ------------------
# `cpack` in a build folder makes the packages. What goes into them is what `cmake --install`
# installs (cmake/install.cmake): the programs zav, mendra and wrenview (on Linux with their
# manual pages and zav's bash completion), the static library, the shared library with the C interface,
# the public headers (include/zav), the CMake package (lib/cmake/zav), zav.pc and zav_c.pc, and
# on Linux the Python module. The Windows ZIP carries them beside the programs,
# so an application can be built against the library from the ZIP alone; on Linux they make a
# Debian package, named for what it holds, as Debian names a library's development files.

if(NOT DEFINED CPACK_PACKAGE_NAME)
  set(CPACK_PACKAGE_NAME zav)
endif()
set(CPACK_PACKAGE_VENDOR "ZAV")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "ZAV developers <zav@localhost>")

if(WIN32)
  # The ZIP holds the programs, linked statically, with a short read-me beside them, and
  # everything the library installs (the library's part).
  foreach(program mendra zav_cli wrenview)
    if(TARGET ${program})
      install(TARGETS ${program} RUNTIME DESTINATION . COMPONENT programs)
    endif()
  endforeach()
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/windows-readme.txt DESTINATION .
          RENAME README.txt COMPONENT programs)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME windows-x64)
  set(CPACK_STRIP_FILES ON)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_PACKAGE_NAME libzav-dev)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
  # The compiler's library to build with the static library; the shared one loads the C++
  # runtime.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libstdc++6, libstdc++-12-dev | libstdc++-dev")
  # The programs come along (bin); the window needs Qt's widgets at run time.
  if(TARGET wrenview)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libqt6widgets6")
  endif()
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()

set(CPACK_PACKAGE_CHECKSUM SHA256)
include(CPack)
