# The command-line convention the three tools share (options, numbers,
# version, the compositions a call names) and where they find their modules.
add_library(mova_command_line STATIC
  ${CMAKE_CURRENT_LIST_DIR}/command_line.cpp
  ${CMAKE_CURRENT_LIST_DIR}/composition_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/program_folder.cpp)
target_include_directories(mova_command_line PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(mova_command_line PRIVATE mova_options)
target_compile_definitions(mova_command_line PRIVATE MOVA_TOOLS_VERSION="${PROJECT_VERSION}")

# mova_module_folders(TARGET NAME INSTALLED BUILT...): defines NAME for the
# target's sources as the folders, relative to the program, where its modules
# lie: INSTALLED (relative to bin/ in an installed tree) first, then each
# BUILT folder of the build tree, as seen from the program's own folder,
# separated by '|': "../lib/movarender/gl|../../hosts/gl". No absolute path.
function(mova_module_folders target name installed)
  set(folders "${installed}")
  foreach(built IN LISTS ARGN)
    file(RELATIVE_PATH relative "${CMAKE_CURRENT_BINARY_DIR}" "${built}")
    string(APPEND folders "|${relative}")
  endforeach()
  target_compile_definitions(${target} PRIVATE "${name}=\"${folders}\"")
endfunction()
