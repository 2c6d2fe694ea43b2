#pragma once
// Picking the creatures a squad kill order is to attack, by clicking them on
// the map (or framing them with a two-click rectangle) while the squads
// screen waits for targets. The picked unit ids are kept ascending in the
// squads screen's record; the screen makes the order from them.

#include <cstdint>
#include <functional>
#include <vector>

struct game_interfacest;
struct unitst;
struct worldst;

// The unit selector for a click that found several creatures: opened in
// `mode` listing `units`, every one picked; unticking one there calls
// `toggle_picked_target` with false. It opens the keepstead's unit selector;
// tests put stand-ins in and restore it.
extern std::function<void(int32_t mode, const std::vector<unitst *> &units)> open_target_selector;

// The unit selector mode that lists kill targets.
inline constexpr int32_t UNIT_SELECTOR_KILL_TARGETS = 11;

// Whether a creature can be a kill target: active, alive, not of the
// player's civilisation, not hidden from the player, not a ghost, and on
// the map.
bool unit_is_pickable_target(const unitst &unit);

// Adds (chosen) or removes the unit's id in the picked targets.
void toggle_picked_target(game_interfacest &gi, const unitst &unit, bool chosen);

// The map click of target picking at tile (x, y) on the shown level, with the
// left click set: while the squads screen is open and waits for targets,
// toggles the one creature there, or picks all of several through the
// selector; in rectangle mode the first click stores the corner. True when
// the click was taken.
bool pick_kill_target_click(game_interfacest &gi, worldst &world, bool tile_valid, int32_t x, int32_t y);
