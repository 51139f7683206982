# kv_check_headers(<target>)
#
# Compiles every public header of a library target on its own: one generated translation
# unit per header, holding `#include "<header>"` and nothing else, built as the OBJECT library
# <target>_header_check with the target's include directories, compile definitions and link
# libraries. It is part of the default build, so a header that needs an include it does not
# write, or reaches a header its tier cannot see, fails the build.
#
# Headers named *_p.h are internal to their unit and are not checked. The check runs when the
# calling directory has been read completely, so the call may stand anywhere in the
# CMakeLists that creates the target, before or after its sub-folders add their sources.
function(kv_check_headers target)
  # A deferred call reads its arguments when it runs: put the target's name in literally.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _kv_check_headers_now [[${target}]])")
endfunction()

function(_kv_check_headers_now target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(check ${target}_header_check)
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/${check})
  set(units)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.h$" OR source MATCHES "_p\\.h$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} OUTPUT_VARIABLE header)
    cmake_path(RELATIVE_PATH header BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE relative)
    cmake_path(GET header FILENAME name)
    # One file per header, named after its place in the tree, so equal names cannot collide.
    string(REGEX REPLACE "[/.]" "_" unit_name "${relative}")
    set(unit ${out_dir}/${unit_name}.cpp)
    file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${name}\"\n" @ONLY)
    list(APPEND units ${unit})
  endforeach()
  if(NOT units)
    return()
  endif()

  add_library(${check} OBJECT ${units})
  # Headers are compiled, not processed: no moc, uic or rcc for the check.
  set_target_properties(${check} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  target_include_directories(${check} PRIVATE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${check} PRIVATE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
  get_target_property(libraries ${target} LINK_LIBRARIES)
  if(libraries)
    target_link_libraries(${check} PRIVATE ${libraries})
  endif()
  # Files the target generates (uic's ui_*.h) exist before its headers are compiled.
  add_dependencies(${check} ${target})
endfunction()
