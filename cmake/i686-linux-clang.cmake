# 32-bit x86 Linux with clang: the width the product runs at, so that size and
# offset arithmetic is checked by the sanitizers as the game's process sees
# it. Libraries come from Debian's i386 multiarch packages (scripts/setup).
#
#   cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/i686-linux-clang.cmake ...

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET i686-linux-gnu)
set(CMAKE_CXX_COMPILER_TARGET i686-linux-gnu)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)

# Only the i386 libraries and their package files are found; headers are
# shared between the architectures.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu)
