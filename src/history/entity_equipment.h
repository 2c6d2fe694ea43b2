#pragma once
// What an entity gives a member when the member is placed, joins an
// arriving group or is made for the world: the weapon of its soldier
// profession with shield, quiver and rounds, a thief's dagger, a civilian's
// labor tool, clothing and armour, a purse of coins and, for the player's
// adventurer, water and food; all of the entity's subtypes and materials,
// then given quality, decorations and an owner. `equip_unit` is the entry;
// the makers below it are also used on their own.

#include <cstdint>
#include <string>

struct historical_entityst;
struct itemst;
struct unitst;

// Gives the unit (null: nothing) its possessions. With `register_items` the
// new items join the world's item lists (a unit on the map); `fill_in` adds
// the civilian extras (labor tools, money, a cutting tool). The temperature
// (60001 none) is what the unit is dressed for, armour_level 0 to 3 how
// heavily a soldier is armoured. A unit whose caste does not equip, or whose
// race or caste is unknown, gets nothing.
void equip_unit(historical_entityst &entity, unitst *unit, bool register_items, bool fill_in, int32_t temperature,
                int32_t armour_level);

// A decoration of a material the entity decorates with, when the item can
// take one of it.
void decorate_with_entity_material(historical_entityst &entity, itemst &item);

// A weapon of the skill of the entity's material put into the unit's hands;
// null when the entity makes none.
itemst *give_weapon_for_skill(historical_entityst &entity, unitst &unit, int16_t skill, bool register_items);
// A shield of the level in every free grasping part, unless a held weapon
// needs both hands.
void give_shields(historical_entityst &entity, unitst &unit, int32_t level, bool register_items);
// Bare items (no material, race or improvements) of a random fitting
// subtype of the entity's lists; null when none fits. Skill -1 accepts any
// weapon, an empty class any ammunition.
itemst *make_weapon_for_skill(historical_entityst &entity, int16_t skill);
itemst *make_digger(historical_entityst &entity);
itemst *make_ammo_of_class(historical_entityst &entity, const std::string &ammo_class);
// Ammunition of the class made of the entity's ammunition material, `count`
// to the stack.
itemst *make_ammo(historical_entityst &entity, const std::string &ammo_class, int32_t count);
// A random shield subtype of the level, else of a lower level; -1 for none.
int16_t pick_shield_subtype(const historical_entityst &entity, int32_t level);
// Whether a weapon or training weapon of the entity shoots the ammunition.
bool has_weapon_for_ammo(const historical_entityst &entity, int16_t ammo_subtype);
