# Compiler settings shared by every target of the project.

add_library(mova_options INTERFACE)
target_compile_options(mova_options INTERFACE
  -Wall -Wextra -Wpedantic -Wformat=2 -Werror=format-security
  -Wshadow -Wnon-virtual-dtor -Wcast-align
  $<$<COMPILE_LANGUAGE:CXX>:-Woverloaded-virtual>)

if(MOVA_FUZZ)
  # Every object is built for libFuzzer's coverage and checked by both
  # sanitizers, integer and float checks included; the first report stops
  # the run. Only the fuzz targets link libFuzzer itself (fuzz/).
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "MOVA_FUZZ needs clang (the preset fuzz selects it)")
  endif()
  set(_mova_fuzz_checks address,undefined,integer,float-divide-by-zero,float-cast-overflow)
  add_compile_options(-fsanitize=fuzzer-no-link,${_mova_fuzz_checks}
                      -fno-sanitize-recover=all -fno-omit-frame-pointer
                      "-fsanitize-ignorelist=${PROJECT_SOURCE_DIR}/fuzz/ignorelist.txt"
                      "-fsanitize-coverage-ignorelist=${PROJECT_SOURCE_DIR}/fuzz/coverage_ignorelist.txt")
  add_link_options(-fsanitize=${_mova_fuzz_checks})
elseif(MOVA_SANITIZE)
  # The float checks are not part of "undefined" in GCC: a division by zero
  # or an out-of-range conversion to an integer is a report too.
  set(_mova_san -fsanitize=address,undefined,float-divide-by-zero,float-cast-overflow
                -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${_mova_san})
  add_link_options(-fsanitize=address,undefined,float-divide-by-zero,float-cast-overflow)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # clang links its sanitizer runtime into executables alone, and the
    # library and the host modules are shared objects linked with no symbol
    # left undefined: every one takes the shared runtime, found through the
    # run path.
    set(_mova_san_target "")
    if(CMAKE_CXX_COMPILER_TARGET)
      set(_mova_san_target "--target=${CMAKE_CXX_COMPILER_TARGET}")
    endif()
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${_mova_san_target} -print-runtime-dir
                    OUTPUT_VARIABLE _mova_san_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
    add_link_options(-shared-libasan "-Wl,-rpath,${_mova_san_runtime}")
  endif()
endif()

# Animation arithmetic must give the same floats on every target: no fused
# multiply-adds, and on 32-bit x86 SSE2 instead of the x87 stack, whose wider
# intermediates would change results. The game calls in with a 4-byte aligned
# stack, so functions that need more realign it themselves.
target_compile_options(mova_options INTERFACE -ffp-contract=off)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "i.86")
  target_compile_options(mova_options INTERFACE -msse2 -mfpmath=sse -mstackrealign)
endif()

# The 32-bit Windows build is optimised as a whole at link time. There a call
# passes its arguments on the stack and returns a float through the x87
# stack; a function that only the library calls, once the link sees all of
# its callers, takes them in registers, and small ones are inlined across
# files. It changes no result: every operation is the same SSE operation in
# the same order. Every target of the build is, so that the tests run the
# code the DLL ships.
if(WIN32 AND CMAKE_SYSTEM_PROCESSOR MATCHES "i.86" AND NOT MOVA_SANITIZE AND NOT MOVA_FUZZ)
  set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
  # Two code generation jobs per link, not one per core: links run side by
  # side, on a machine that may be shared.
  foreach(_mova_lang C CXX)
    set(CMAKE_${_mova_lang}_COMPILE_OPTIONS_IPO -flto=2 -fno-fat-lto-objects)
  endforeach()
endif()

# Emscripten leaves exceptions uncaught unless asked; the exports catch what
# might be thrown under them, as on every other target. Its C++ library
# lacks a few C++20 parts the code uses: a header gives them.
if(EMSCRIPTEN)
  target_compile_options(mova_options INTERFACE -fexceptions
    "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${PROJECT_SOURCE_DIR}/cmake/emscripten/cxx20_backports.h>")
  target_link_options(mova_options INTERFACE -fexceptions)
endif()

if(WIN32)
  target_compile_definitions(mova_options INTERFACE WIN32_LEAN_AND_MEAN NOMINMAX)
endif()
