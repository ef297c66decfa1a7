# zek_path_header(TARGET HEADER NAME VALUE [NAME VALUE...]) writes HEADER in
# the current binary folder, defining each NAME as a C++ raw string literal
# of its VALUE (generator expressions allowed), and lets TARGET include it.
# Paths reach the code this way rather than as -DNAME="..." so that any
# character in them (a space, a quote) survives: a definition on the command
# line goes through the build tool's shell quoting and the preprocessor's.
function(zek_path_header target header)
  set(content "// Made by CMake (cmake/path_header.cmake): paths of this build.\n#pragma once\n")
  math(EXPR last "${ARGC} - 1")
  foreach(name_at RANGE 2 ${last} 2)
    math(EXPR value_at "${name_at} + 1")
    string(APPEND content "#define ${ARGV${name_at}} R\"zek_path(${ARGV${value_at}})zek_path\"\n")
  endforeach()
  file(GENERATE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/${header}" CONTENT "${content}")
  target_include_directories(${target} PRIVATE "${CMAKE_CURRENT_BINARY_DIR}")
endfunction()
