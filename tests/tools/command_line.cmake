# The three tools' shared command-line convention, run as a user runs them:
# the exit status and the first line each answers, a bad command line in one
# line of its own, and several compositions in one call.
#
#   cmake -DINSPECT=... -DPREVIEW=... -DTRACE=... -DWORK=scratch [-DEMULATOR=wine-run -DRENDERS=OFF]
#         -P command_line.cmake
# EMULATOR runs the tools (wine for the Windows builds); RENDERS=OFF leaves
# out the runs that render, which need a display there.

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/empty" "${WORK}/two/warn")
set(clean "<composition id=\"0\"><width>16</width><height>16</height><time>0 1 0 0</time></composition>\n")
file(WRITE "${WORK}/clean.xml" "${clean}")
file(WRITE "${WORK}/two/clean.xml" "${clean}")
# A layer whose image is missing: a warning for the inspector, a failed run
# for the previewer.
file(WRITE "${WORK}/two/warn.xml"
  "<composition id=\"0\"><width>16</width><height>16</height><time>0 1 0 0</time><children>\n"
  "<layer id=\"1\"><parent>0</parent><file_name>gone.png</file_name><width>8</width><height>8</height>"
  "<time>0 1 0 0</time></layer></children></composition>\n")

set(failures "")
# case(TOOL EXIT STREAM REGEX ARGS...): STREAM is out or err, REGEX what the
# first line of it must match. Exit 2 must come with exactly one line.
function(case tool code stream regex)
  execute_process(COMMAND ${EMULATOR} "${${tool}}" ${ARGN} WORKING_DIRECTORY "${WORK}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "\n.*" "" first "${${stream}}")
  set(why "")
  if(NOT result STREQUAL "${code}")
    set(why "exit ${result}, expected ${code}")
  elseif(NOT first MATCHES "${regex}")
    set(why "first line of std${stream} '${first}' does not match '${regex}'")
  elseif(code EQUAL 2 AND NOT err MATCHES "^[^\n]*\n$")
    set(why "a bad command line takes one line, not:\n${err}")
  endif()
  if(why)
    string(TOLOWER "${tool}" name)
    set(failures "${failures}mova-${name} ${ARGN}: ${why}\n" PARENT_SCOPE)
  endif()
endfunction()

set(hint "\\(mova-[a-z]+ --help lists the options\\)$")
foreach(tool INSPECT PREVIEW TRACE)
  string(TOLOWER "${tool}" name)
  case(${tool} 0 out "^usage: mova-${name} " --help)
  case(${tool} 0 out "^mova-${name} [0-9]+\\.[0-9]+$" --version)
  case(${tool} 2 err "^mova-${name}: no (composition|document) given ${hint}")
  case(${tool} 2 err "^mova-${name}: unknown option '--loud' ${hint}" clean.xml --loud)
endforeach()

case(INSPECT 2 err "--at needs a value ${hint}" clean.xml --at)
case(INSPECT 2 err "--at needs a value" clean.xml --at --json)
case(INSPECT 2 err "--at takes a time in seconds, not 'soon'" clean.xml --at=soon)
case(INSPECT 2 err "'empty' is a folder with no composition" empty)
case(INSPECT 2 err "--video-folder is taken twice at most"
     clean.xml --video-folder a --video-folder b --video-folder c)
case(INSPECT 0 out "^document +clean.xml$" clean.xml --at -0.5)
# Several: files and folders, the worst status.
case(INSPECT 1 out "^document +clean.xml$" clean.xml two --strict)
case(INSPECT 2 out "^document +clean.xml$" clean.xml missing.xml)
case(INSPECT 0 out "^\\[$" two --json)

case(PREVIEW 2 err "-o needs a value" clean.xml -o)
case(PREVIEW 2 err "-o writes .png \\(a frame pattern or a still\\), .mp4 or .gif, not 'a.jpg'" clean.xml -o a.jpg)
case(PREVIEW 2 err "'f/%s.png' is no frame pattern" clean.xml -o f/%s.png)
case(PREVIEW 2 err "--sheet writes a PNG file: its name must end in .png, not 's.jpg'" clean.xml --sheet s.jpg)
case(PREVIEW 2 err "--size takes WIDTHxHEIGHT" clean.xml --size 10 -o a.png)
case(PREVIEW 2 err "--size takes WIDTHxHEIGHT" clean.xml --size 0x10 -o a.png)
case(PREVIEW 2 err "--size and --scale both" clean.xml --size 8x8 --scale 2 -o a.png)
case(PREVIEW 2 err "'empty' is a folder with no composition" empty -o a.png)
case(PREVIEW 2 err "put \\{name\\} in it" two --sheet s.png)
case(PREVIEW 2 err "--window plays one composition" two --window)
case(PREVIEW 2 err "two compositions are named 'clean'" two/clean.xml clean.xml --sheet out/{name}.png)
if(NOT RENDERS STREQUAL "OFF")
  case(PREVIEW 1 out "^mova-preview: two/clean.xml$" two -o out/{name}.png --size 20x10)
endif()

case(TRACE 2 err "--fps needs a value" clean.xml --fps)
case(TRACE 2 err "--fps takes a number above 0" clean.xml --fps fast)
case(TRACE 2 err "'empty' is a folder: mova-trace plays one document" empty)
case(TRACE 2 err "one document at a time" clean.xml two/clean.xml)
case(TRACE 0 out "^# clean.xml at 25 fps$" clean.xml --frames=0)

if(failures)
  message(FATAL_ERROR "${failures}")
endif()

# What the runs of several left: one output each, and one summary line each.
if(NOT RENDERS STREQUAL "OFF")
  execute_process(COMMAND ${EMULATOR} "${PREVIEW}" two -o "out/{name}.png" --size 20x10 WORKING_DIRECTORY "${WORK}"
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT out MATCHES "\nmova-preview: two/clean.xml: done\nmova-preview: two/warn.xml: failed\n$")
    message(FATAL_ERROR "no summary line for each composition:\n${out}")
  endif()
  if(NOT EXISTS "${WORK}/out/clean.png" OR EXISTS "${WORK}/out/warn.png")
    message(FATAL_ERROR "mova-preview: out/clean.png and no out/warn.png expected")
  endif()
endif()
execute_process(COMMAND ${EMULATOR} "${INSPECT}" two clean.xml WORKING_DIRECTORY "${WORK}" OUTPUT_VARIABLE out)
string(REGEX MATCHALL "[^\n]+\\.xml: [0-9]+ layers?, [0-9]+ animated" summaries "${out}")
list(LENGTH summaries count)
if(NOT count EQUAL 3)
  message(FATAL_ERROR "mova-inspect: ${count} summary lines for 3 compositions:\n${out}")
endif()
