# The command-line convention the three tools share (options, numbers,
# version, the compositions a call names).
add_library(mova_command_line STATIC
  ${CMAKE_CURRENT_LIST_DIR}/command_line.cpp
  ${CMAKE_CURRENT_LIST_DIR}/composition_list.cpp)
target_include_directories(mova_command_line PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(mova_command_line PRIVATE mova_options)
target_compile_definitions(mova_command_line PRIVATE MOVA_TOOLS_VERSION="${PROJECT_VERSION}")
