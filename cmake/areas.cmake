# One static library per source area, dv_<area>, each naming the areas it uses:
# PUBLIC where its headers include theirs, PRIVATE where only its sources do.
# platform and core are the ground floor and use nothing above them (core
# reaches up only through callbacks that higher areas register at start-up);
# app is the top floor that wires every area together, and nothing uses it.
# The middle areas use one another where the design makes them (the world holds
# the reports, units and history name each other, the renderer reports through
# the interface), so some of them form circles; CMake repeats such libraries on
# the link line, six times: a symbol can be first needed by a member that only
# a later pass pulls in (the renderer reaches the world, whose announcements
# read the play settings, which reach back into the renderer).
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
    set_target_properties(dv_${area} PROPERTIES LINK_INTERFACE_MULTIPLICITY 6)
    dv_precompile_area(dv_${area})
    if(DV_UNITY_${area})
      # Sources compiled in batches; each batch parses the shared headers once.
      set_target_properties(dv_${area} PROPERTIES UNITY_BUILD ON
                            UNITY_BUILD_BATCH_SIZE ${DV_UNITY_${area}})
    endif()
    target_link_libraries(dv_${area} PUBLIC dv_common ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
  else()
    # Headers only: what it uses is what its users use.
    add_library(dv_${area} INTERFACE)
    target_link_libraries(dv_${area} INTERFACE dv_common ${arg_PUBLIC} ${arg_PRIVATE})
  endif()
endfunction()

# Unity batches per area (the number of sources compiled as one), where the
# sources' file-local names do not collide; an area not named here compiles
# each source alone.
set(DV_UNITY_BATCH 6 CACHE STRING "Sources per unity batch (0 turns unity builds off)")
foreach(a IN LISTS DV_AREAS)
  if(DV_UNITY_BATCH GREATER 0 AND NOT DV_FUZZ)
    set(DV_UNITY_${a} ${DV_UNITY_BATCH})
  endif()
endforeach()
# Sources whose file-local names collide with a neighbour's in a batch; each
# compiles alone. Adding a source shifts the batches, so a new collision shows
# up as a "redefinition" error in a Unity/unity_N file: give the helper a
# distinct name or add the source here.
set(DV_UNITY_ALONE
  adventure/adventure_clock.cpp
  adventure/crafting/craft_menu.cpp
  units/syndromes/ghost_rising.cpp
  defs/entity/entity_tokens.cpp
  defs/interaction/interaction_target_checks.cpp
  defs/item/itemdef_instrument.cpp
  defs/item/itemdef_lua.cpp
  defs/item/itemdef_tool.cpp
  defs/item/itemdef_weapon.cpp
  history/army_controller.cpp
  history/skill_labor.cpp
  keepstead/combat_report_text.cpp
  keepstead/stockpile_settings_editor.cpp
  keepstead/stockpile_settings_input.cpp
  screens/viewscreen_initial_prep.cpp
  units/interaction_items.cpp
  units/combat/breath_attacks.cpp
  units/combat/intruder_reveal.cpp
  units/clothing_choice.cpp
  units/combat/swing_marks.cpp
  units/personality_reflection.cpp
  units/profession_names.cpp
  units/projectile_launch.cpp
  units/syndromes/interaction_use.cpp
  units/unit_labor_permission.cpp
  units/unit_ref_queries.cpp
  units/unit_status.cpp
  units/unit_storage_summary.cpp
  units/actions/behaviour_meetings.cpp
  units/proposers/meetings.cpp
  units/proposers/individual_drill.cpp
  units/actions/site_takeover.cpp
  units/actions/site_walk.cpp
  units/actions/group_goals.cpp
  history/site_streets.cpp
  keepstead/squad_making.cpp
  keepstead/invasion_danger.cpp
  keepstead/game_menu_popup.cpp
  keepstead/help_popup.cpp
  adventure/adventure_start_party.cpp
  history/art_forms_improvements.cpp
  history/civilization_placement.cpp
  units/activity_write_event.cpp
  units/activity_research_event.cpp
  units/scholar_knowledge.cpp
  units/activity_read_event.cpp
  units/activity_work_seat.cpp
  units/written_item_reading.cpp
  objects/building_attack.cpp
  # Alone so that the batches after it stay as they were.
  units/active_unit_index.cpp
  units/secret_learning.cpp)
list(TRANSFORM DV_UNITY_ALONE PREPEND ${CMAKE_SOURCE_DIR}/src/)
set_source_files_properties(${DV_UNITY_ALONE} DIRECTORY ${CMAKE_SOURCE_DIR}
                            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)

# Ground floor.
# platform: the operating system and SDL only.
dv_area(platform)
# core: platform only.
dv_area(core PUBLIC platform)

# Middle areas.
# input: core.
dv_area(input PRIVATE core platform)
# render: core; defs for graphics definitions and text tiles; ui for its warning
# modal and interface frame; keepstead for the side menu's columns; units,
# history and world for the graphics set a unit is drawn with and the materials
# of recoloured tiles; adventure for the menu that narrows the map view, objects
# for the buildings and items the map view draws, audio for the counts the map
# view keeps for the music player.
dv_area(render PRIVATE core platform defs ui keepstead units history world adventure objects audio)
# ui: render and input; world and keepstead for the announcements it shows and
# the screens its buttons open; audio for the sounds of its widgets; units,
# their souls and the items, the incidents and occupations of history and the
# definitions for the records its rows name and the unit list.
dv_area(ui PRIVATE core render input world keepstead units objects history defs audio)
# defs: core; render for graphics definitions and the play settings' redraw;
# units for the syndromes materials carry; persist for the active content sets
# the loader reads; world, history, objects and worldgen for the definition
# lists they hold and the converters and creature lookups that read the loaded
# world (its figures, sites, squares, tile types and definition indexes);
# input for the menu keys that reactions and custom buildings name; objects
# also for the item requirements of reagents and the item nouns.
dv_area(defs PUBLIC core persist units PRIVATE render world history objects worldgen input)
# world: defs; keepstead for the report lists, history for the figures and
# events, objects for the buildings the world object holds; persist for the
# save the next load reads; worldgen for the world squares under the local map
# and the mid-map records and the chronicle of world creation; units for the
# spoor a unit leaves; render for the text map's look of the tiles seen through
# open space.
dv_area(world PUBLIC defs keepstead history objects persist PRIVATE core worldgen units render)
# units: history for names; defs and world; keepstead for the play state that
# a unit's standing is judged by; keepstead, objects and ui for the status
# icons (the player's civilisation, jobs, the game mode), what holds a unit and
# the items that activity texts name; render for a unit's colours.
dv_area(units PUBLIC history PRIVATE core platform defs world keepstead objects ui render)
# objects: defs and world; units for the units that hold items; render for an
# item's colours.
dv_area(objects PRIVATE core defs world units render)
# history: core; defs, units, world and worldgen for armies and sites; objects
# for the goods armies carry.
dv_area(history PUBLIC core PRIVATE defs units world worldgen objects)
# keepstead: ui for its screens; history, objects, defs and world for the play
# state; units for the units its scripts, sheets and visit records name; render
# for redraws; screens for the settings window and persist for the mod list
# that the interface object holds.
dv_area(keepstead PUBLIC core history objects ui screens persist PRIVATE platform defs world units
        render)
# persist: history for the names in the save headers; ui for its screens;
# world for the active content sets it keeps there and the collections the
# save walks; keepstead, worldgen and adventure for the play states, the world
# data and the screens a save or load hands over to.
dv_area(persist PUBLIC core history ui PRIVATE world keepstead worldgen adventure platform render screens defs
        audio)
# worldgen: ui for its screen; world; history for the sites the world data
# owns; persist for the identity a new world is given and the content sets its
# preparation reads; defs for the loader; render, input, keepstead and screens
# for the creation screen, its keys, the command line and the title it returns to.
dv_area(worldgen PUBLIC ui PRIVATE core world history persist defs render input keepstead screens)
# screens: ui and input; keepstead for the play record and difficulty; the
# save lists, mods, world creation and music they open or read; units for the
# units whose pictures a display setting rebuilds.
dv_area(screens PUBLIC ui input keepstead PRIVATE core platform render defs world units persist
        worldgen audio)
# adventure: ui; render for its icons; defs and units for the body parts of
# the combat panels.
dv_area(adventure PUBLIC ui render PRIVATE core defs units audio)
# audio: core; platform for the tick count.
dv_area(audio PRIVATE core platform)

# Top floor.
# app: every area.
dv_area(app PUBLIC input PRIVATE platform core render ui defs world units objects
        keepstead persist history worldgen screens adventure audio)
