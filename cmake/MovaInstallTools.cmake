# The tools and the modules they load, laid out so that each program finds
# its modules from its own folder (bin/../lib/movarender/...) and its shared
# libraries through $ORIGIN: an installed tree, or the Debian package's
# unpacked, works wherever it lies. mova-inspect stands alone (the library's
# code is linked in).
#
#   bin/mova-inspect, bin/mova-preview, bin/mova-trace
#   lib/movarender/libMovaGlHost.so, libMovaRecorder.so   the hosts' state
#   lib/movarender/gl/lib{Pictor,Figuro,Tessera}.so        the OpenGL ES host
#   lib/movarender/recording/lib{Pictor,Figuro,Tessera,VyrVideo}.so
#   lib/movarender/video/libVyrVideo.so                    the FFmpeg video module
#
# The two hosts' engine modules have the same file names (the engine's), so
# each host has a folder of its own.

set(MOVA_MODULE_DIR lib/movarender)

if(TARGET mova-inspect)
  install(TARGETS mova-inspect RUNTIME DESTINATION bin)
endif()

if(TARGET mova-trace)
  set_target_properties(mova-trace PROPERTIES INSTALL_RPATH "$ORIGIN/../${MOVA_MODULE_DIR}")
  set_target_properties(Pictor Figuro Tessera VyrVideo PROPERTIES INSTALL_RPATH "$ORIGIN/..")
  install(TARGETS mova-trace RUNTIME DESTINATION bin)
  install(TARGETS MovaRecorder LIBRARY DESTINATION ${MOVA_MODULE_DIR})
  install(TARGETS Pictor Figuro Tessera VyrVideo LIBRARY DESTINATION ${MOVA_MODULE_DIR}/recording)
endif()

if(TARGET mova-preview)
  set_target_properties(mova-preview PROPERTIES INSTALL_RPATH "$ORIGIN/../lib;$ORIGIN/../${MOVA_MODULE_DIR}")
  set_target_properties(GlPictor GlFiguro GlTessera PROPERTIES INSTALL_RPATH "$ORIGIN/..")
  install(TARGETS mova-preview RUNTIME DESTINATION bin)
  install(TARGETS MovaGlHost LIBRARY DESTINATION ${MOVA_MODULE_DIR})
  install(TARGETS GlPictor GlFiguro GlTessera LIBRARY DESTINATION ${MOVA_MODULE_DIR}/gl)
  if(TARGET ffmpeg_video)
    install(TARGETS ffmpeg_video LIBRARY DESTINATION ${MOVA_MODULE_DIR}/video)
  endif()
endif()

# The Debian package of the same tree, under /usr: `cpack` in the build
# folder writes build/<preset>/package/movarender_<version>_<arch>.deb. Its
# dependencies are what dpkg-shlibdeps finds the programs and modules need.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME movarender)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "keyframe-animation compositions for game clients: library, headers and tools")
set(CPACK_PACKAGE_CONTACT "MovaRender developers <movarender@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/package)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
  ${CPACK_PACKAGING_INSTALL_PREFIX}/${MOVA_MODULE_DIR})
# libEGL picks its driver at run time, which no scan of the programs can see:
# the one the previewer renders headless with.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libegl-mesa0, libgl1-mesa-dri")
# Stripped: the debug information stays in the build tree.
set(CPACK_STRIP_FILES ON)
include(CPack)
