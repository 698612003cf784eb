# A layer file named outside ASCII ("pänel 1.png"): the library hands the name
# to the platform in the local code page, and the three tools take the user's
# locale as a game process does, so they agree on whether the file is there:
# found under a UTF-8 locale, and looked for as "p?nel 1.png" under C, whose
# code page lacks the letter.
#
#   cmake -DINSPECT=... -DPREVIEW=... -DTRACE=... -DWORK=scratch -DIMAGE=32x32.png -P local_names.cmake

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/names")
file(COPY_FILE "${IMAGE}" "${WORK}/names/pänel 1.png")
file(WRITE "${WORK}/names.xml"
  "<composition id=\"0\"><width>64</width><height>48</height><time>0 1 0 0</time><children>\n"
  "<layer id=\"1\"><parent>0</parent><file_name>pänel 1.png</file_name><width>32</width><height>32</height>"
  "<time>0 1 0 0</time><pos>10, 10, 0</pos><scale>100, 100, 100</scale><alpha>100</alpha></layer>\n"
  "</children></composition>\n")

set(failures "")
# case(LOCALE TOOL EXIT REGEX ARGS...): REGEX must be found in what it printed.
function(case locale tool code regex)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=${locale} "${${tool}}" ${ARGN}
                  WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result STREQUAL "${code}" OR NOT "${out}${err}" MATCHES "${regex}")
    set(failures "${failures}LC_ALL=${locale} ${tool} ${ARGN}: exit ${result} (expected ${code}), "
                 "'${regex}' expected in:\n${out}${err}\n" PARENT_SCOPE)
  endif()
endfunction()

case(C.UTF-8 INSPECT 0 "FINDINGS: none" names.xml --strict)
case(C.UTF-8 PREVIEW 0 "1 written: still.png" names.xml -o still.png)
case(C.UTF-8 TRACE 0 "MyBitmapCreate\\(\"names\\\\\\\\pänel 1.png\"\\) -> bitmap#[0-9]+ 32x32" names.xml --frames 0)
case(C INSPECT 1 "not found \\(looked for names/p\\?nel 1.png\\)" names.xml --strict)
case(C PREVIEW 1 "names/p\\?nel 1.png: No such file" names.xml -o still.png)
# A missing file answers no object, as in a game: the composition is held at
# its start (the loop answers 0) and the summary names the file.
case(C TRACE 0 "MovaMainLoop\\(\\) -> 0.*MyBitmapCreate\\(\"names\\\\\\\\p\\?nel 1.png\"\\) -> null \\(no such file\\).*# missing files: 1, [^\n]*\n#   names.p\\?nel 1.png\n$"
     names.xml --frames 0:1)

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
