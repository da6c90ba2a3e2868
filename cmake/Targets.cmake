# Every game library, lowest first.
set(ORB_INTERNAL_LIBS engine engine_headless engine_sdl framework world gameplay presentation screens meta services)
set(ORB_ALL_LIBS ${ORB_INTERNAL_LIBS} CACHE INTERNAL "")

# orb_library(name DIR dir DEPS ...): a static library from every .cpp under dir.
# Executables link game libraries whole-archive so that types registering
# themselves at static-init time are kept.
function(orb_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  foreach(ex ${ARG_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
  if(NOT srcs)
    set(empty ${CMAKE_BINARY_DIR}/empty/${name}.cpp)
    file(WRITE ${empty} "// ${name} has no sources yet\n")
    set(srcs ${empty})
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# Links game libraries so that every object file is kept.
function(orb_link_whole target)
  set(files "")
  foreach(lib ${ARGN})
    list(APPEND files $<TARGET_FILE:${lib}>)
  endforeach()
  # The whole-archive copies come first; the plain links after them only carry
  # usage requirements and resolve nothing new.
  target_link_libraries(${target} PRIVATE -Wl,--whole-archive ${files} -Wl,--no-whole-archive ${ARGN})
  add_dependencies(${target} ${ARGN})
endfunction()
