#pragma once
// The skills and kinds of fighting gear the squad and equipment code asks
// of an item: the melee and ranged skill its definition names, whether it
// shoots, and the items a container holds.

#include <cstdint>
#include <vector>

struct itemst;
struct unitst;

// A weapon's or tool's SKILL; MISC_WEAPON for any other item.
int16_t item_melee_skill(const itemst &item);
// A weapon's or tool's RANGED skill; -1 for any other item.
int16_t item_ranged_skill(const itemst &item);
// A weapon whose definition names an ammunition class.
bool item_is_ranged_weapon(const itemst &item);
// The items the container holds (its contains-item references), last first;
// empty unless its holds-items flag is set.
void list_contained_items(const itemst &container, std::vector<itemst *> &out);
// The item of that id in the world's item list, or null.
itemst *find_world_item(int32_t id);
// for_each_carried_round, the walk over the rounds in a unit's quivers, is
// in item_skills_rounds.h (it needs the unit and item records).
// Whether the item lies somewhere on the map the unit can walk to.
bool item_reachable_by(const unitst &unit, const itemst &item);
