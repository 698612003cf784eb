# Compiler settings shared by every target of the project.

add_library(mova_options INTERFACE)
target_compile_options(mova_options INTERFACE
  -Wall -Wextra -Wpedantic -Wformat=2 -Werror=format-security
  -Wshadow -Wnon-virtual-dtor -Wcast-align
  $<$<COMPILE_LANGUAGE:CXX>:-Woverloaded-virtual>)

if(MOVA_SANITIZE)
  set(_mova_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${_mova_san})
  add_link_options(-fsanitize=address,undefined)
endif()

if(WIN32)
  # Host and video-module objects are called across DLL boundaries with the
  # platform's member-function convention; nothing else needs special flags.
  target_compile_definitions(mova_options INTERFACE WIN32_LEAN_AND_MEAN NOMINMAX)
endif()
