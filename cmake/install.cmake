# What `cmake --install` puts in place: on Linux the programs zav, mendra and wrenview in bin
# with their manual pages (share/man/man1) and zav's bash completion
# (share/bash-completion/completions)
# (the Windows ZIP keeps them at its top, cmake/packaging.cmake), and for programs that use the
# library: the static library,
# the shared library with the C interface (libzav.so.1 with its links; on Windows zav.dll in bin
# and its import library), the public headers (include/zav, nothing else), a CMake package
# (find_package(zav) gives the targets zav::zav, static, and zav::zav_shared) and pkg-config
# files (zav.pc for the static library, zav_c.pc for the shared one).

include(CMakePackageConfigHelpers)

if(NOT WIN32)
  foreach(program zav_cli mendra wrenview)
    if(TARGET ${program})
      install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
    endif()
  endforeach()
  # The manual pages and the bash completion, made from the help texts (tools/manuals).
  if(TARGET manuals)
    set(pages ${ZAV_MANUALS_DIR}/zav.1 ${ZAV_MANUALS_DIR}/mendra.1)
    if(TARGET wrenview)
      list(APPEND pages ${ZAV_MANUALS_DIR}/wrenview.1)
    endif()
    install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT programs)
    install(FILES ${ZAV_MANUALS_DIR}/zav
      DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions COMPONENT programs)
  endif()
endif()

install(TARGETS zav EXPORT zavTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development)
if(TARGET zav_shared)
  install(TARGETS zav_shared EXPORT zavTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Development)
endif()
# The Python module, where Debian's python3 looks for the packages of the prefix /usr
# (PYTHONPATH=<prefix>/lib/python3/dist-packages for another prefix); it finds the shared
# library in the prefix's lib folder.
if(TARGET zav_shared AND NOT WIN32)
  install(DIRECTORY python/zav DESTINATION lib/python3/dist-packages COMPONENT Development
    FILES_MATCHING PATTERN "*.py")
endif()
install(DIRECTORY include/zav DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT Development
  FILES_MATCHING PATTERN "*.h")
install(FILES ${PROJECT_BINARY_DIR}/include/zav/version.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zav COMPONENT Development)

set(ZAV_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/zav)
install(EXPORT zavTargets NAMESPACE zav:: DESTINATION ${ZAV_CMAKE_DIR} COMPONENT Development)
configure_package_config_file(cmake/zavConfig.cmake.in ${PROJECT_BINARY_DIR}/zavConfig.cmake
  INSTALL_DESTINATION ${ZAV_CMAKE_DIR})
# A program written against 1.x builds with any later 1.x.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/zavConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/zavConfig.cmake ${PROJECT_BINARY_DIR}/zavConfigVersion.cmake
  DESTINATION ${ZAV_CMAKE_DIR} COMPONENT Development)

# zav.pc finds its prefix from where it lies, so the installed tree can be moved (a staging
# folder, a package) without the file naming the wrong place.
file(RELATIVE_PATH ZAV_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" ZAV_PC_TO_PREFIX "${ZAV_PC_TO_PREFIX}")
configure_file(cmake/zav.pc.in ${PROJECT_BINARY_DIR}/zav.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/zav.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
  COMPONENT Development)
if(TARGET zav_shared)
  configure_file(cmake/zav_c.pc.in ${PROJECT_BINARY_DIR}/zav_c.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/zav_c.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
    COMPONENT Development)
endif()
