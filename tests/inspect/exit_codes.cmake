# The command as a CI job runs it: exit 0 for a clean document, 1 with
# --strict when there is a warning, 2 when the composition cannot be read.
#   cmake -DTOOL=path/to/mova-inspect -DWORK=scratch/folder -DEXAMPLE=example/banner.xml -P exit_codes.cmake
# EMULATOR, when given, runs the tool (wine for the Windows build).

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/clean.xml"
  "<composition id=\"0\"><width>8</width><height>8</height><time>0 1 0 0</time></composition>\n")
file(WRITE "${WORK}/warn.xml"
  "<composition id=\"0\"><width>8</width><height>8</height><time>0 1 0 0</time>\n<colour>red</colour>\n</composition>\n")

function(expect code)
  execute_process(COMMAND ${EMULATOR} "${TOOL}" ${ARGN} WORKING_DIRECTORY "${WORK}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result STREQUAL "${code}")
    message(FATAL_ERROR "mova-inspect ${ARGN}: exit ${result}, expected ${code}\n${out}${err}")
  endif()
endfunction()

expect(0 clean.xml --strict)
expect(0 clean.xml --strict --json)
expect(0 warn.xml)
expect(1 warn.xml --strict)
expect(1 warn.xml --strict --json --at 0.5)
expect(1 "${EXAMPLE}" --strict --at 2)
expect(2 missing.xml --strict)
expect(2)
expect(2 clean.xml --at later)

# The JSON report is one valid document that a pipeline can read.
execute_process(COMMAND ${EMULATOR} "${TOOL}" "${EXAMPLE}" --json --at 2 OUTPUT_VARIABLE json RESULT_VARIABLE result)
string(JSON findings ERROR_VARIABLE json_error LENGTH "${json}" findings)
if(json_error)
  message(FATAL_ERROR "--json output does not parse: ${json_error}\n${json}")
endif()
string(JSON errors GET "${json}" summary errors)
string(JSON layers LENGTH "${json}" at layers)
if(NOT findings EQUAL 5 OR NOT errors EQUAL 1 OR NOT layers EQUAL 8)
  message(FATAL_ERROR "--json: ${findings} findings, ${errors} errors, ${layers} layers at 2 s\n${json}")
endif()
