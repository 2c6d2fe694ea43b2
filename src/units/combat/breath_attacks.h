#pragma once
// Breath, spit and web attacks: one attack of a unit at one chosen target,
// one operation per group of breath attack types. Each announces the attack,
// then makes what it consists of: a flow on the map (which the flow update
// moves on and which harms what it touches) or a projectile (which the
// projectile step flies). Fire, dragonfire and the material breaths first
// meet the shields of whoever stands right in front of the breather.
//
// Every operation takes the breathing unit first; x, y, z is the breather's
// tile, and the usable interaction gives the verb words.

#include <cstdint>
#include <string>

struct can_do_interactionst;
struct unit_actionst;
struct unitst;

// The breath attack types of usable interactions and material targets.
enum breath_attack_type : int16_t {
    BREATH_ATTACK_NONE = -1,
    BREATH_TRAILING_DUST_FLOW = 0,
    BREATH_TRAILING_VAPOR_FLOW = 1,
    BREATH_TRAILING_GAS_FLOW = 2,
    BREATH_SOLID_GLOB = 3,
    BREATH_LIQUID_GLOB = 4,
    BREATH_UNDIRECTED_GAS = 5,
    BREATH_UNDIRECTED_VAPOR = 6,
    BREATH_UNDIRECTED_DUST = 7,
    BREATH_WEB_SPRAY = 8,
    BREATH_DRAGONFIRE = 9,
    BREATH_FIREJET = 10,
    BREATH_FIREBALL = 11,
    BREATH_WEATHER_CREEPING_GAS = 12,
    BREATH_WEATHER_CREEPING_VAPOR = 13,
    BREATH_WEATHER_CREEPING_DUST = 14,
    BREATH_WEATHER_FALLING_MATERIAL = 15,
    BREATH_SPATTER_POWDER = 16,
    BREATH_SPATTER_LIQUID = 17,
    BREATH_UNDIRECTED_ITEM_CLOUD = 18,
    BREATH_TRAILING_ITEM_FLOW = 19,
    BREATH_SHARP_ROCK = 20,
};

// The words that name a material in a breath message: "<figure>'s " for a
// historical figure's own body material, the material's prefix, then its
// name in the state the attack uses; "unknown material" for none.
void append_breath_material_phrase(std::string &out, int16_t mat_type, int32_t mat_index, int16_t breath_type);

// Dragonfire and a fire jet: a flow of fire from the first tile in front of
// the breather toward the 60th point of its line through the target.
void breathe_dragonfire(unitst &unit, int16_t x, int16_t y, int16_t z, int16_t tx, int16_t ty, int16_t tz,
                        const can_do_interactionst &usable);
void breathe_fire_jet(unitst &unit, int16_t x, int16_t y, int16_t z, int16_t tx, int16_t ty, int16_t tz,
                      const can_do_interactionst &usable);
// A ball of fire flies at the target; the breather's recovery action.
unit_actionst *hurl_fireball(unitst &unit, int16_t x, int16_t y, int16_t z, int16_t tx, int16_t ty, int16_t tz,
                             const can_do_interactionst &usable);
void shoot_web(unitst &unit, int16_t mat_type, int32_t mat_index, int16_t x, int16_t y, int16_t z, int16_t tx,
               int16_t ty, int16_t tz, const can_do_interactionst &usable);
// Dust, vapor or gas (types 0 to 2) that trails toward the target. The
// caller has just laid the line from the breather to the target.
void breathe_trailing_flow(unitst &unit, int16_t mat_type, int32_t mat_index, int16_t breath_type, int16_t x,
                           int16_t y, int16_t z, int16_t tx, int16_t ty, int16_t tz,
                           const can_do_interactionst &usable);
// A solid or liquid glob or a sharp rock (types 3, 4, 20) flies at the target.
void spit_glob(unitst &unit, int16_t mat_type, int32_t mat_index, int16_t breath_type, int16_t x, int16_t y,
               int16_t z, int16_t tx, int16_t ty, int16_t tz, const can_do_interactionst &usable,
               int32_t target_unit_id);
// Gas, vapor or dust (types 5 to 7) around the breather.
void breathe_undirected_cloud(unitst &unit, int16_t mat_type, int32_t mat_index, int16_t breath_type, int16_t x,
                              int16_t y, int16_t z, const can_do_interactionst &usable);
// A cloud of loose items that trails toward the target, or hangs around the
// breather (every undirected cloud of one item and material shares a guide).
void breathe_item_flow(unitst &unit, int16_t item_type, int16_t item_subtype, int16_t mat_type, int32_t mat_index,
                       int16_t x, int16_t y, int16_t z, int16_t tx, int16_t ty, int16_t tz,
                       const can_do_interactionst &usable);
void breathe_item_cloud(unitst &unit, int16_t item_type, int16_t item_subtype, int16_t mat_type, int32_t mat_index,
                        int16_t x, int16_t y, int16_t z, const can_do_interactionst &usable);
