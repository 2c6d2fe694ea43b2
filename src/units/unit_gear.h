#pragma once
// Item questions about one unit: the item it fights with, whether a tool it
// went to fetch suits its work, how much it likes an item by the likes of
// its soul, where the rounds for its ranged weapon are, and whether an item
// is within reach in what it carries.

#include <cstdint>

struct itemst;
struct unitst;

// Kinds of `unit_preference::type` these questions read besides material
// (0) and creature (1).
enum : int16_t {
    UNIT_PREFERENCE_FOOD = 2,
    UNIT_PREFERENCE_ITEM = 4,
    UNIT_PREFERENCE_COLOR = 7,
    UNIT_PREFERENCE_SHAPE = 8,
};

// What the unit fights with: for an execution the item it hauls, else one of
// the items in its grasps of the best class held (weapons, else tools, else
// anything). With `main_hand_first` the weapon in its weapon hand, else the
// first candidate; without, a candidate drawn at random. Null when it holds
// nothing or cannot fight with items (flags1 bit 30).
itemst *get_weapon_item(const unitst &unit, bool main_hand_first);

// For a "Pickup equipment" job: a weapon that is not the axe or pick the
// unit's woodcutting or mining labor calls for cancels the job ("Equipment
// mismatch"). Anything else is left alone.
void check_pickup_equipment(unitst &unit);

// Whether a noticed like of the kind matches the item type, subtype and
// material (-1 matches anything on either side). `notice` marks a match
// noticed first, so that it counts at once. False without a soul.
bool has_preference_for(unitst &unit, int16_t kind, int16_t item_type, int16_t subtype, int16_t mat_type,
                        int32_t mat_index, bool notice);

// Modes of `appraise_item_by_preferences`.
inline constexpr int16_t APPRAISE_ITEM = 0;
inline constexpr int16_t APPRAISE_FOOD = 2;

// How much the unit likes the item: its value once for every like it meets
// (the food likes of a meal's ingredients in mode 2; the material, the item
// kind and the decorations' materials in mode 0; in both the creature it
// shows and the colours and shapes of its decorations). 0 for nothing liked.
int32_t appraise_item_by_preferences(unitst &unit, const itemst &item, int16_t mode, bool notice);

// The ammunition of the weapon's class: already nocked or loaded (with
// `already_loaded` set), else the first round met in the container or the
// inventory, then in the quivers met, then in the backpacks met. Null for no
// ranged weapon or no round.
itemst *find_ammo_for_weapon(const unitst &unit, const itemst *weapon, const itemst *container, bool &already_loaded);

// Whether the item can be got at in the container, or in the unit's
// inventory (not what is hauled, stuck in or sewn into it), looking into
// the quivers and backpacks met.
bool can_reach_item(const unitst &unit, const itemst *item, const itemst *container);

// Whether the unit holds the item loose: carried, held, in the mouth or
// nocked, not worn or strapped on, or inside something it carries (at any
// depth). With a container: whether the container holds it at any depth.
bool holds_item_loose(const unitst &unit, const itemst &item, const itemst *container);
