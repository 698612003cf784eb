cmake_minimum_required(VERSION 3.25)
# The Windows inspector says what the Linux one says: both run on the same
# documents from the same folder, and their output (standard output and
# standard error, and the exit code) must be the same to the byte, but for
# the video module's name. Skipped when there is no Linux build to compare
# with (scripts/test builds it first).
#
#   -DTOOL=mova-inspect.exe -DEMULATOR=wine-run -DLINUX_TOOL=mova-inspect
#   -DFOLDER=dir -DDOCUMENTS=a.xml;b.xml
if(NOT EXISTS "${LINUX_TOOL}")
  message("SKIPPED: no Linux build of mova-inspect at ${LINUX_TOOL}")
  return()
endif()

# The library names its video module after the platform.
function(run out_var)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${FOLDER}"
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  string(REPLACE "libVyrVideo.so" "VyrVideo.dll" text "exit ${rc}\n${out}${err}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

foreach(document IN LISTS DOCUMENTS)
  foreach(mode IN ITEMS "" "--json" "--at;1.5")
    # The Linux tool would take the FFmpeg module built beside it, which the
    # Windows one has no counterpart of: both look for the platform's name.
    run(linux "${LINUX_TOOL}" "${document}" ${mode} --video-module=libVyrVideo.so)
    run(windows ${EMULATOR} "${TOOL}" "${document}" ${mode})
    if(NOT linux STREQUAL windows)
      file(WRITE "${FOLDER}/.inspect_linux.txt" "${linux}")
      file(WRITE "${FOLDER}/.inspect_windows.txt" "${windows}")
      execute_process(COMMAND diff -u "${FOLDER}/.inspect_linux.txt" "${FOLDER}/.inspect_windows.txt"
        OUTPUT_VARIABLE difference)
      file(REMOVE "${FOLDER}/.inspect_linux.txt" "${FOLDER}/.inspect_windows.txt")
      message("${difference}")
      message(FATAL_ERROR "mova-inspect ${document} ${mode}: the Windows build says otherwise")
    endif()
  endforeach()
endforeach()
