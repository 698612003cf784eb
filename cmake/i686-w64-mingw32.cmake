# Cross build for 32-bit Windows with Debian's mingw-w64 compilers, posix thread model.
#
#   cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/i686-w64-mingw32.cmake \
#         -DMOVA_WIN32_DEPS=<cache> ...
#
# <cache> is the folder scripts/win32-deps filled: static libxml2 and GoogleTest live in its
# prefix/ subfolder. Nothing outside the cross prefix and that folder is searched, so a host
# library can never end up in a Windows link. Programs built here run under wine through
# cmake/wine-run (ctest and add_custom_command use it as the emulator).

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(MOVA_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER   ${MOVA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MOVA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${MOVA_MINGW_TRIPLE}-windres)

# The deps folder is also read from the environment, so a build started without the cache
# variable still finds it; try_compile projects get it passed along.
set(MOVA_WIN32_DEPS "$ENV{MOVA_WIN32_DEPS}" CACHE PATH
    "Folder filled by scripts/win32-deps (static Windows libraries in its prefix/)")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MOVA_WIN32_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/${MOVA_MINGW_TRIPLE})
if(MOVA_WIN32_DEPS)
  if(IS_DIRECTORY "${MOVA_WIN32_DEPS}/prefix")
    set(MOVA_WIN32_DEPS_PREFIX "${MOVA_WIN32_DEPS}/prefix")
  else()
    set(MOVA_WIN32_DEPS_PREFIX "${MOVA_WIN32_DEPS}")
  endif()
  list(APPEND CMAKE_FIND_ROOT_PATH "${MOVA_WIN32_DEPS_PREFIX}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The product must import nothing but system DLLs. -static makes the link pick libwinpthread.a
# (which the posix-thread libgcc and libstdc++ need) over its import library; the other two
# flags do the same for the compiler's runtime. System DLLs still come in through their
# import archives (libkernel32.a and friends), so -static is safe for DLLs as well.
set(_mova_static_runtime "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT    "${_mova_static_runtime}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${_mova_static_runtime}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${_mova_static_runtime}")
unset(_mova_static_runtime)

# Without MOVA_WINEPREFIX in the environment, every program shares one wine prefix beside the
# deps (or in the build tree when there is no deps folder).
if(MOVA_WIN32_DEPS)
  set(_mova_wineprefix "${MOVA_WIN32_DEPS}/wineprefix")
else()
  set(_mova_wineprefix "${CMAKE_BINARY_DIR}/wineprefix")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR
    "${CMAKE_CURRENT_LIST_DIR}/wine-run;--default-prefix;${_mova_wineprefix}")
unset(_mova_wineprefix)
