# One static library per source area, dv_<area>, each naming the areas it uses:
# PUBLIC where its headers include theirs, PRIVATE where only its sources do.
# platform and core are the ground floor and use nothing above them (core
# reaches up only through callbacks that higher areas register at start-up);
# app is the top floor that wires every area together, and nothing uses it.
# The middle areas use one another where the design makes them (the world holds
# the reports, units and history name each other, the renderer reports through
# the interface), so some of them form circles; CMake repeats such libraries on
# the link line.
set(DV_AREAS platform core render input ui defs world units objects keepstead
    persist history worldgen screens adventure audio app)

# dv_area(<area> [PUBLIC <areas>...] [PRIVATE <areas>...])
function(dv_area area)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PUBLIC;PRIVATE")
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/${area}/*.cpp ${CMAKE_SOURCE_DIR}/src/${area}/*.c)
  # The program's entry is the executable's own source, not part of a library.
  list(REMOVE_ITEM srcs ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
  list(TRANSFORM arg_PUBLIC PREPEND dv_)
  list(TRANSFORM arg_PRIVATE PREPEND dv_)
  if(srcs)
    add_library(dv_${area} STATIC ${srcs})
    target_link_libraries(dv_${area} PUBLIC dv_common ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
  else()
    # Headers only: what it uses is what its users use.
    add_library(dv_${area} INTERFACE)
    target_link_libraries(dv_${area} INTERFACE dv_common ${arg_PUBLIC} ${arg_PRIVATE})
  endif()
endfunction()

# Ground floor.
# platform: the operating system and SDL only.
dv_area(platform)
# core: platform only.
dv_area(core PUBLIC platform)

# Middle areas.
# input: core.
dv_area(input PRIVATE core platform)
# render: core; defs for graphics definitions and text tiles; ui for its warning
# modal and interface frame; keepstead for the side menu's columns.
dv_area(render PRIVATE core platform defs ui keepstead)
# ui: render and input; world and keepstead for the announcements it shows;
# audio for the sounds of its widgets.
dv_area(ui PRIVATE core render input world keepstead audio)
# defs: core; render for graphics definitions and the play settings' redraw;
# units for the syndromes materials carry; persist for the active content sets
# the loader reads; world and history for the definition lists they hold;
# input for the menu keys that reactions and custom buildings name; objects
# for the item requirements of reagents and the item nouns; keepstead for the
# labour names of custom buildings; audio for the custom sounds that sound
# definitions name.
dv_area(defs PUBLIC core persist units PRIVATE render world history input objects keepstead audio)
# The definitions and the areas they hold or read form the longest circle: a
# unit's syndromes come from definitions that read syndrome tags back in units.
set_target_properties(dv_defs PROPERTIES LINK_INTERFACE_MULTIPLICITY 3)
# world: defs; keepstead for the report lists the world holds; worldgen for
# the mid-map records.
dv_area(world PUBLIC defs keepstead PRIVATE core worldgen)
# units: history for names; defs and world.
dv_area(units PUBLIC history PRIVATE core defs world)
# objects: defs and world.
dv_area(objects PRIVATE core defs world)
# history: core; defs, units, world and worldgen for armies and sites.
dv_area(history PUBLIC core PRIVATE defs units world worldgen)
# keepstead: ui for its screens; history, objects, defs and world for the play
# state.
dv_area(keepstead PUBLIC core history objects ui PRIVATE platform defs world)
# persist: world for the active content sets it keeps there.
dv_area(persist PRIVATE core world)
# worldgen: ui for its screen; world.
dv_area(worldgen PUBLIC ui PRIVATE core world)
# screens: ui and render.
dv_area(screens PUBLIC ui PRIVATE core render)
# adventure: ui.
dv_area(adventure PUBLIC ui PRIVATE core)
# audio: core.
dv_area(audio PRIVATE core)

# Top floor.
# app: every area.
dv_area(app PUBLIC input PRIVATE platform core render ui defs world units objects
        keepstead persist history worldgen screens adventure audio)
