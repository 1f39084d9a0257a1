# Packages made with CPack (`cpack` in the build folder). The Windows build makes a ZIP that
# holds wrenview.exe and mendra.exe, linked statically, with a short read-me beside them.

set(CPACK_PACKAGE_NAME "zav")
set(CPACK_PACKAGE_VENDOR "ZAV")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Wrenview, the ZAV debugging window, and Mendra")
set(CPACK_PACKAGE_VERSION "1.0.0")
set(CPACK_PACKAGE_CHECKSUM SHA256)

if(WIN32)
  install(TARGETS mendra RUNTIME DESTINATION . COMPONENT programs)
  if(TARGET wrenview)
    install(TARGETS wrenview RUNTIME DESTINATION . COMPONENT programs)
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/windows-readme.txt DESTINATION .
          RENAME README.txt COMPONENT programs)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME windows-x64)
  set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
  set(CPACK_COMPONENTS_ALL programs)
endif()

set(CPACK_STRIP_FILES ON)
include(CPack)
