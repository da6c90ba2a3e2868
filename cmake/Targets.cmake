# The game's layers, lowest first. A layer's library links the one below it, so linking
# a layer brings every layer under it.
set(ORB_LAYERS engine framework world gameplay presentation screens meta services CACHE INTERNAL "")
set(ORB_REGISTRATIONS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/Registrations.cmake)

# orb_library(name DIR dir DEPS ... [EXCLUDE regex...]): a static library from every .cpp
# under dir. Files register types (and frame renderers) at static initialisation; the
# library's registration object (cmake/Registrations.cmake, made at build time) refers to
# every file that does, and whatever links the library asks the linker for that object,
# so those files are kept without linking the whole archive.
function(orb_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  foreach(ex ${ARG_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
  # Every file gets its anchor name, so one that starts registering needs no new configure.
  set(units "")
  foreach(src ${srcs})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/src ${src})
    string(MAKE_C_IDENTIFIER "${rel}" id)
    set_property(SOURCE ${src} APPEND PROPERTY COMPILE_DEFINITIONS ORB_UNIT=${id})
    string(APPEND units "${id} ${src}\n")
  endforeach()
  set(list ${CMAKE_BINARY_DIR}/registrations/${name}.units)
  file(CONFIGURE OUTPUT ${list} CONTENT "${units}" @ONLY)
  set(table ${CMAKE_BINARY_DIR}/registrations/${name}.cpp)
  add_custom_command(OUTPUT ${table}
    COMMAND ${CMAKE_COMMAND} -DLIBRARY=${name} -DUNITS=${list} -DOUTPUT=${table} -P ${ORB_REGISTRATIONS_SCRIPT}
    DEPENDS ${srcs} ${list} ${ORB_REGISTRATIONS_SCRIPT}
    COMMENT "Listing the files of ${name} that register at start"
    VERBATIM)
  if(ORB_SHARED_LAYERS)
    add_library(${name} SHARED ${srcs} ${table})
    # Installed side by side: each finds the layers below it in its own folder.
    set_target_properties(${name} PROPERTIES INSTALL_RPATH "$ORIGIN")
  else()
    add_library(${name} STATIC ${srcs} ${table})
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_link_options(${name} INTERFACE "LINKER:--undefined=orb_registrations_${name}")
endfunction()

# orb_layer_of(out path): index in ORB_LAYERS of a path's layer ("world/Units/X.h" -> 2,
# "framework_noise" -> 1); -1 when it names none.
function(orb_layer_of out path)
  string(REGEX MATCH "^[a-z]+" head "${path}")
  list(FIND ORB_LAYERS "${head}" index)
  set(${out} ${index} PARENT_SCOPE)
endfunction()

# orb_link_layers(target FLOOR layer FILES files...): links the target with the lowest
# layer that holds what its files use: at least FLOOR, the highest layer they include,
# and every layer when one loads the game's own build scenes (whose data names types of
# all layers). The headless backend always comes along; the SDL backend only for files
# that include it or SDL itself (window and GL tests). Relative includes ("../Fixture.h")
# are read too.
function(orb_link_layers target)
  cmake_parse_arguments(ARG "" "FLOOR" "FILES" ${ARGN})
  set(top 0)
  if(ARG_FLOOR)
    orb_layer_of(top ${ARG_FLOOR})
    if(top LESS 0)
      set(top 0)
    endif()
  endif()
  set(window OFF)
  set(queue ${ARG_FILES})
  set(seen "")
  while(queue)
    list(POP_FRONT queue f)
    get_filename_component(f ${f} ABSOLUTE)
    if(f IN_LIST seen OR NOT EXISTS ${f})
      continue()
    endif()
    list(APPEND seen ${f})
    get_filename_component(here ${f} DIRECTORY)
    file(STRINGS ${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line ${includes})
      string(REGEX REPLACE "^[^\"<]*[\"<]([^\">]*)[\">].*$" "\\1" path "${line}")
      if(path MATCHES "^\\.")
        list(APPEND queue ${here}/${path})
        continue()
      endif()
      # Shared test helpers count with the test that includes them.
      if(path MATCHES "^support/" AND DEFINED ORB_TESTS_ROOT AND EXISTS ${ORB_TESTS_ROOT}/${path})
        list(APPEND queue ${ORB_TESTS_ROOT}/${path})
        continue()
      endif()
      orb_layer_of(layer "${path}")
      if(layer GREATER top)
        set(top ${layer})
      endif()
      if(path MATCHES "^engine/sdl/" OR path MATCHES "^SDL")
        set(window ON)
      endif()
    endforeach()
    file(STRINGS ${f} scenes REGEX "LoadBuildScenes\\(" LIMIT_COUNT 1)
    if(scenes)
      list(LENGTH ORB_LAYERS count)
      math(EXPR top "${count} - 1")
    endif()
  endwhile()
  list(GET ORB_LAYERS ${top} layer)
  target_link_libraries(${target} PRIVATE ${layer} engine_headless)
  if(window)
    target_link_libraries(${target} PRIVATE engine_sdl)
  endif()
endfunction()
