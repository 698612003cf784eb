# What `cmake --install` lays out: the two public headers, the library (and
# its import library on Windows), the tools on Linux, a CMake package giving
# MovaRender::MovaRender and a pkg-config file. Every version in them is the
# project's.
#
#   <prefix>/include/mova/{mova_render.h,host_interface.h}
#   <prefix>/lib/libMovaRender.so             (Windows: bin/MovaRender.dll, lib/libMovaRender.dll.a)
#   <prefix>/bin/mova-inspect, mova-preview, mova-trace   (Linux)
#   <prefix>/lib/movarender/                 the tools' modules (Linux): the
#       host libraries, gl/ and recording/ (each host's engine modules) and
#       video/ (the FFmpeg video module)
#   <prefix>/lib/cmake/MovaRender/MovaRenderConfig.cmake, ...ConfigVersion.cmake, ...Targets.cmake
#   <prefix>/lib/pkgconfig/movarender.pc

include(CMakePackageConfigHelpers)

set(MOVA_INSTALL_CMAKEDIR lib/cmake/MovaRender)

install(FILES
  ${PROJECT_SOURCE_DIR}/include/mova/mova_render.h
  ${PROJECT_SOURCE_DIR}/include/mova/host_interface.h
  DESTINATION include/mova)

install(TARGETS MovaRender EXPORT MovaRenderTargets
  LIBRARY DESTINATION lib
  ARCHIVE DESTINATION lib
  RUNTIME DESTINATION bin)

if(NOT WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/MovaInstallTools.cmake)
endif()

install(EXPORT MovaRenderTargets
  NAMESPACE MovaRender::
  FILE MovaRenderTargets.cmake
  DESTINATION ${MOVA_INSTALL_CMAKEDIR})

configure_package_config_file(
  ${CMAKE_CURRENT_LIST_DIR}/MovaRenderConfig.cmake.in
  ${PROJECT_BINARY_DIR}/package/MovaRenderConfig.cmake
  INSTALL_DESTINATION ${MOVA_INSTALL_CMAKEDIR})
# 1.x finds any 1.y at least as new: the exports and the host interface only grow
# within a major version.
write_basic_package_version_file(
  ${PROJECT_BINARY_DIR}/package/MovaRenderConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/package/MovaRenderConfig.cmake
  ${PROJECT_BINARY_DIR}/package/MovaRenderConfigVersion.cmake
  DESTINATION ${MOVA_INSTALL_CMAKEDIR})

# The .pc file finds its prefix from where it lies, so a tree installed with
# `cmake --install --prefix` elsewhere, or moved, still works.
configure_file(${CMAKE_CURRENT_LIST_DIR}/movarender.pc.in
  ${PROJECT_BINARY_DIR}/package/movarender.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/movarender.pc DESTINATION lib/pkgconfig)
