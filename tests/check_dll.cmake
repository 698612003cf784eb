cmake_minimum_required(VERSION 3.25)
# Reads the DLL's headers: machine i386, exactly the 13 undecorated export
# names, and no imported DLL outside the system's.
set(expected
  MovaDestory MovaGerVersion MovaIsPlayFinished MovaMainInit MovaMainLoop MovaMainRender
  MovaOnResetDevice MovaPlayFile MovaReload MovaRestart MovaSetCallBack MovaSetPause MovaUnLoad)
set(system_dlls kernel32.dll winmm.dll msvcrt.dll user32.dll advapi32.dll ws2_32.dll
  ucrtbase.dll ntdll.dll)

execute_process(COMMAND ${OBJDUMP} -p ${LIBRARY} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${LIBRARY}")
endif()

if(NOT out MATCHES "file format pei-i386")
  message(FATAL_ERROR "not a PE32 i386 image")
endif()
if(NOT out MATCHES "Characteristics [^\n]*\n(\t[^\n]*\n)*\t*DLL")
  message(FATAL_ERROR "not a DLL")
endif()

# Export names: the rows of the name pointer table, "\t[   n] Name".
string(FIND "${out}" "[Ordinal/Name Pointer] Table" at)
if(at LESS 0)
  message(FATAL_ERROR "no export table")
endif()
string(SUBSTRING "${out}" ${at} -1 table)
# Square brackets would keep CMake from splitting the list.
string(REPLACE "[" "<" table "${table}")
string(REPLACE "]" ">" table "${table}")
string(REPLACE "\n" ";" lines "${table}")
list(REMOVE_AT lines 0)
set(found "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^[ \t]*< *[0-9]+> (.+)$")
    break()
  endif()
  string(STRIP "${CMAKE_MATCH_1}" name)
  list(APPEND found "${name}")
endforeach()
list(SORT found)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "exported: ${found}\nexpected: ${expected}")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${out}")
foreach(line IN LISTS imports)
  string(REGEX REPLACE "DLL Name: " "" dll "${line}")
  string(STRIP "${dll}" dll)
  string(TOLOWER "${dll}" dll)
  if(NOT dll IN_LIST system_dlls AND NOT dll MATCHES "^api-ms-win-")
    message(FATAL_ERROR "imports a DLL outside the system's: ${dll}")
  endif()
endforeach()
message(STATUS "exports: ${found}\nimports: ${imports}")
