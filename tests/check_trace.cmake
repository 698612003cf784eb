cmake_minimum_required(VERSION 3.25)
# Runs mova-trace and compares what it prints with a golden trace, showing
# the difference when they part. With MOVA_UPDATE_GOLDENS set in the
# environment the golden is rewritten instead (scripts/update-goldens).
#
#   -DTOOL=mova-trace -DFOLDER=dir -DARGS="options document"
#   -DGOLDEN=file -DOUTPUT=file   compare with GOLDEN; the new trace goes to OUTPUT
#   -DFAILURE=regex               expect exit code 1 and standard error matching regex;
#                                 FOLDER is made empty first and must end without ./debug
#   -DEMULATOR=command            runs the tool (wine for the Windows build)
separate_arguments(args UNIX_COMMAND "${ARGS}")

if(DEFINED FAILURE)
  file(REMOVE_RECURSE "${FOLDER}")
  file(MAKE_DIRECTORY "${FOLDER}")
endif()
execute_process(COMMAND ${EMULATOR} "${TOOL}" --folder "${FOLDER}" ${args}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)

if(DEFINED FAILURE)
  if(NOT rc EQUAL 1)
    message(FATAL_ERROR "mova-trace answered ${rc}, not 1\n${err}")
  endif()
  if(NOT err MATCHES "${FAILURE}")
    message(FATAL_ERROR "standard error does not match '${FAILURE}':\n${err}")
  endif()
  if(EXISTS "${FOLDER}/debug")
    message(FATAL_ERROR "mova-trace left ${FOLDER}/debug behind")
  endif()
  message(STATUS "${err}")
  return()
endif()

if(NOT rc EQUAL 0)
  message(FATAL_ERROR "mova-trace ${ARGS} answered ${rc}:\n${err}")
endif()
if(DEFINED ENV{MOVA_UPDATE_GOLDENS})
  file(WRITE "${GOLDEN}" "${out}")
  message(STATUS "wrote ${GOLDEN}")
  return()
endif()

file(WRITE "${OUTPUT}" "${out}")
if(NOT EXISTS "${GOLDEN}")
  message(FATAL_ERROR "no golden trace ${GOLDEN}; scripts/update-goldens writes it")
endif()
file(READ "${GOLDEN}" expected)
if(out STREQUAL expected)
  return()
endif()

# diff is part of every Debian system; without it the two files are named.
find_program(DIFF diff)
if(DIFF)
  execute_process(COMMAND "${DIFF}" -u --label "${GOLDEN}" --label "${OUTPUT}" "${GOLDEN}" "${OUTPUT}"
    OUTPUT_VARIABLE difference)
  # Printed as it is: an error message would be reflowed.
  message("${difference}")
endif()
message(FATAL_ERROR "the trace differs from ${GOLDEN} (new trace: ${OUTPUT}). "
  "If the change is meant, run scripts/update-goldens and commit the result.")
