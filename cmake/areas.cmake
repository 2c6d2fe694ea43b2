# One static library per source area. Areas may call one another (the engine
# object drives the renderer, which reads the engine's settings), so the game and
# the tests link all of them as one rescanned group through dv_all.
set(DV_AREAS platform core render input ui defs world units objects keepstead
    persist history worldgen screens adventure audio app)
set(DV_AREA_TARGETS "")

function(dv_add_area area)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/${area}/*.cpp ${CMAKE_SOURCE_DIR}/src/${area}/*.c)
  # The program's entry is the executable's own source, not part of a library.
  list(REMOVE_ITEM srcs ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
  if(NOT srcs)
    return()
  endif()
  add_library(dv_${area} STATIC ${srcs})
  target_link_libraries(dv_${area} PUBLIC dv_common)
  set(DV_AREA_TARGETS ${DV_AREA_TARGETS} dv_${area} PARENT_SCOPE)
endfunction()
