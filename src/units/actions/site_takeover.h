#pragma once
// A group come to take a hall: when its leader stands in the site's mead
// hall or throne room, the group's entity founds a new site government
// there with the leader as its law-making lord, and the group passes to a new
// controller that holds the hall for it.

#include <cstdint>
#include <vector>

struct army_controllerst;
struct entity_positionst;
struct historical_entityst;
struct unit_situationst;
struct unitst;

// The controller kinds that come to take a hall, and the held hall.
inline constexpr int32_t ARMY_CONTROLLER_KIND_HELD_HALL = 7;
inline constexpr int32_t ARMY_CONTROLLER_KIND_TAKE_HALL_A = 8;
inline constexpr int32_t ARMY_CONTROLLER_KIND_TAKE_HALL_B = 9;
inline constexpr int32_t ARMY_CONTROLLER_KIND_TAKE_UNOWNED_HALL = 13;
// The held hall's payload: its map-block coordinates and its flags word (bit
// 0 made by a take-over); the unowned hall's flags word (bit 0 forbids it).
inline constexpr size_t HELD_HALL_BLOCK_X = 0, HELD_HALL_BLOCK_Y = 1, HELD_HALL_FLAGS = 8;
inline constexpr size_t UNOWNED_HALL_FLAGS = 0;
inline constexpr int32_t HELD_HALL_TAKEN_OVER = 1, UNOWNED_HALL_FORBIDDEN = 1;

// The goal step of a hall-taking group's unit (controller kinds 8, 9, 13).
// Every precondition that fails leaves the tick without effect.
void found_site_government(unitst &unit, unit_situationst &situation);

// The government's law-making lord ("CUSTOM_LAW_MAKER", "lord"/"lady"):
// the duties no office of the government holds yet and, when none keeps the
// law, that duty with a household squad of 20 "hearthperson"/"hearthpeople".
entity_positionst &add_law_maker_position(historical_entityst &government);

// Moves every army and active unit of the old controller to the new one
// (path goal cleared), making their figures members of the new entity.
void move_group_to_new_controller(army_controllerst &to, army_controllerst &from, historical_entityst &entity,
                                  const std::vector<int32_t> &carried, int32_t site_id, bool unowned_hall,
                                  bool breaks_from_old_order);
