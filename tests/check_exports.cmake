cmake_minimum_required(VERSION 3.25)
# Checks that the library's dynamic symbol table defines exactly the 13
# export names.
set(expected
  MovaDestory MovaGerVersion MovaIsPlayFinished MovaMainInit MovaMainLoop MovaMainRender
  MovaOnResetDevice MovaPlayFile MovaReload MovaRestart MovaSetCallBack MovaSetPause MovaUnLoad)

execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REPLACE "\n" ";" lines "${out}")
set(found "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-fA-F]+ +([A-Za-z]) +([^ @]+)")
    list(APPEND found "${CMAKE_MATCH_2}")
  endif()
endforeach()
list(SORT found)
list(REMOVE_DUPLICATES found)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "exported: ${found}\nexpected: ${expected}")
endif()
message(STATUS "exports: ${found}")
