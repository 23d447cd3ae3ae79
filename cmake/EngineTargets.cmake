# engine_subsystem(<name> [NO_UNITY] [DEPS <targets>...] [DIRS <subdirs>...])
# One library per subsystem folder. Sources are picked up from the folder (or
# the listed subfolders); a folder with no sources yet is an interface target.
# With ENGINE_UNITY each library compiles as one unit (its files included one
# after another), so the names a file keeps to itself (anonymous namespace,
# static) must differ across the library's files. Files whose helpers follow
# one naming pattern (the script tables' binding templates L, V, ...; the
# level content rows) keep them in an anonymous namespace inside one named
# after the file (MathTablesLocal), opened only in the file's own functions:
# in one unit no file sees, or could bind a call to, another's helper.
# NO_UNITY opts a library out; a file that must stand alone sets
# SKIP_UNITY_BUILD_INCLUSION.
function(engine_subsystem name)
  cmake_parse_arguments(ARG "NO_UNITY" "" "DEPS;DIRS" ${ARGN})
  set(globs "")
  if(ARG_DIRS)
    foreach(d ${ARG_DIRS})
      list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.c)
    endforeach()
  else()
    list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    if(ENGINE_UNITY AND NOT ARG_NO_UNITY)
      set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()
