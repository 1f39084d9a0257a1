# The library's modules, lowest first. Each is an object library of its own folder that links
# only the modules below it; the static library libzav.a and the shared library with the C
# interface are made of their objects. Calls go downward only: the layer check
# (scripts/check-layers, run as a test) fails when a module's objects name a symbol that only
# a module above it defines, or when its sources include a header of a module above it.
#
#   capi -> io -> status -> file -> data -> log -> platform -> format
#
# format is pure (names of the files beside databanks and interface files, their kinds and
# recovery, text rules) and sits below platform, so that the names the hosts themselves leave
# beside files are among the others.

set(ZAV_MODULES)

# zav_module(<name> <folder> [BELOW <module>...] [SOURCES <file>...]): the object library
# zav_<name> of the .cpp files of <folder> (or the sources given), linked to the modules below.
function(zav_module name folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "BELOW;SOURCES")
  if(arg_SOURCES)
    set(sources ${arg_SOURCES})
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  endif()
  add_library(zav_${name} OBJECT ${sources})
  target_compile_features(zav_${name} PUBLIC cxx_std_20)
  target_include_directories(zav_${name}
    PUBLIC ${PROJECT_SOURCE_DIR}/include ${PROJECT_BINARY_DIR}/include
    PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(zav_${name} PRIVATE ${ZAV_WARNINGS})
  # Position-independent and hidden by default: the shared library is made of the same objects
  # and shows only what is exported on purpose.
  set_target_properties(zav_${name} PROPERTIES POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  foreach(below IN LISTS arg_BELOW)
    target_link_libraries(zav_${name} PUBLIC zav_${below})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY ZAV_MODULE_ROWS "${name}|${folder}")
endfunction()

if(WIN32)
  set(ZAV_HOST_SOURCES src/common/platform_windows.cpp)
else()
  set(ZAV_HOST_SOURCES src/common/platform_posix.cpp src/common/platform_posix_mounts.cpp
    src/common/platform_posix_paths.cpp src/common/platform_posix_sharing.cpp
    src/common/platform_posix_folders.cpp)
endif()
file(GLOB ZAV_COMMON_SOURCES CONFIGURE_DEPENDS src/common/*.cpp)
list(FILTER ZAV_COMMON_SOURCES EXCLUDE REGEX "platform_(posix|windows)[_a-z]*\\.cpp$")

find_package(Threads REQUIRED)
zav_module(format src/format)
zav_module(platform src/common BELOW format SOURCES ${ZAV_COMMON_SOURCES} ${ZAV_HOST_SOURCES})
target_link_libraries(zav_platform PUBLIC Threads::Threads)
zav_module(log src/log BELOW platform format)
zav_module(data src/data BELOW log platform format)
zav_module(file src/file BELOW data log platform format)
zav_module(status src/status BELOW file data log platform format)
zav_module(io src/io BELOW status file data log platform format)
set(ZAV_LIBRARY_MODULES format platform log data file status io)
